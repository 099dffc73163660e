#!/bin/sh
# The function check fixture's cases (tools/dev/gen-formula-cases.py
# --functions) through gnumeric and LibreOffice against the committed
# fixture and against kelmo: formula_peers.sh with the function groups.
# Exits 77 (skipped) without either program.
GROUPS_OPTION=--functions FIXTURE=function_cases.csv exec "$(dirname "$0")/formula_peers.sh"
