#!/bin/sh
# Stands in for avrdude in the tests, installed as "avrdude" in a folder first on PATH. Each call
# records itself in $FAKE_AVRDUDE_DIR: call<n>.args (one argument a line), call<n>.pid, and
# call<n>.hex, a copy of the file named by "flash:w:<file>:i". When play<n> exists there it is run
# in place of the tool (it may print, wait for a file with wait_for, hang or exit with any code);
# otherwise the call prints what avrdude 7.1 prints for a good write, on standard error, and ends
# with 0.
dir=${FAKE_AVRDUDE_DIR:?FAKE_AVRDUDE_DIR is not set}
n=$(( $(cat "$dir/calls" 2>/dev/null || echo 0) + 1 ))
echo "$n" > "$dir/calls"
: > "$dir/call$n.args"
for a in "$@"; do
    printf '%s\n' "$a" >> "$dir/call$n.args"
    case $a in
    flash:w:*:i) f=${a#flash:w:}; cp "${f%:i}" "$dir/call$n.hex" 2>/dev/null ;;
    esac
done
echo $$ > "$dir/call$n.pid"

# Waits (up to 30 s) until the test creates the file.
wait_for() {
    i=0
    while [ ! -e "$dir/$1" ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i + 1)); done
}

if [ -e "$dir/play$n" ]; then
    . "$dir/play$n"
    exit 0
fi

cat >&2 <<'OUT'

avrdude: AVR device initialized and ready to accept instructions

Reading | ################################################## | 100% 0.00 s

avrdude: device signature = 0x1e960a (probably m644p)
avrdude: reading input file 0x3C for lock
         with 1 byte in 1 section within [0, 0]
avrdude: writing 1 byte lock ...

Writing | ################################################## | 100% 0.01 s

avrdude: 1 byte of lock written

avrdude done.  Thank you.

OUT
exit 0
