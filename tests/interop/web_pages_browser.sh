#!/bin/sh
# The web view's HTML pages against headless Chromium's line tops and
# Python's html.parser reading of the same files (web_pages_browser.py).
exec /usr/bin/python3 "$(dirname "$0")/web_pages_browser.py"
