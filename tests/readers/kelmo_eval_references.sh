#!/bin/sh
# kelmo eval over formulas that read other cells: cells on any sheet, the
# formula's own place (--at), workbook and sheet names (--name) and tables
# (--table); kelmo dump formula shows call nodes and reference nodes.
set -eu

check() {
    expected=$1
    shift
    got=$("$KELMO" eval "$@")
    if [ "$got" != "$expected" ]; then
        echo "FAIL: kelmo eval $*: printed '$got', expected '$expected'"
        exit 1
    fi
}

check 2 -c A1=1 -c A2=2 -c A3=3 --at B2 '=A1:A3'
check '#VALUE!' -c A1=1 -c A2=2 -c A3=3 --at B7 '=A1:A3'
check 11 -c "'My Sheet'!A1=10" "='My Sheet'!A1+1"
check '#REF!' '=Sheet9!A1'
check 131.75 -c Data!A1=131.75 --name 'Numbers=Data!$A$1:$A$10' '=SUM(Numbers)'
check 5 -c Data!A1=1 -c Data!A9=4 -c Data!B1=10 '=SUM(Data!A:A)'
check 11 -c Data!A1=1 -c Data!A9=4 -c Data!B1=10 '=SUM(Data!1:1)'
check '#NAME?' -c Sheet2!A1=5 --name 'Sheet2:Loc=Sheet2!$A$1' '=Loc'
check 5 -c Sheet2!A1=5 --name 'Sheet2:Loc=Sheet2!$A$1' --at Sheet2!B1 '=Loc'
check 42 -c C6=42 --name 'Below=A2' --at C5 '=Below'
check '#NAME?' --name 'X=X+1' '=X'
check 12 -c A1=Item -c B1=Qty -c B2=3 -c B3=4 -c B4=5 --table 'Sales=A1:B5' '=SUM(Sales[Qty])'
check 40 -c A1=Item -c B1=Qty -c B2=3 -c B3=4 -c B4=5 --table 'Sales=A1:B5' --at D3 '=Sales[[#This Row],[Qty]]*10'

tree=$("$KELMO" dump --new xlsx formula "=SUM(Data!A:A,'My Sheet'!B2,Sales[Qty],Rate)*2")
for line in 'call "SUM" 0 arguments 4' 'range kind 3 columns 0-0 rows 0-1048575 "Data!A:A"' \
    "reference column 1 row 1 \"'My Sheet'!B2\"" 'table "Sales[Qty]"' 'name "Rate"'; do
    case "$tree" in
    *"$line"*) ;;
    *)
        echo "FAIL: kelmo dump formula: no line '$line' in:"
        echo "$tree"
        exit 1
        ;;
    esac
done
echo "kelmo eval reads references, names and tables"
