#!/bin/sh
# kelmo eval over function calls: the cells given with -c are read through
# the call's range, and what is printed is the cell's displayed value.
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

check 12 -c A1=1 -c A2=2 -c A3=3 '=SUM(A1:A3)*2'
check 5 -c A1=2 -c A3=3 '=SUM(A1:A3)'
check '#NAME?' '=NOSUCHFUNC(1,2)'
check medium -c A1=3 '=IF(A1>5,"big",IF(A1>2,"medium","small"))'
check 2 '=MOD(-7,3)'
echo "kelmo eval computes function calls"
