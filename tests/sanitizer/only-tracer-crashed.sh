#!/usr/bin/env bash
# Succeeds when the log of a failed sanitized run shows LeakSanitizer's own
# tracer crashing and no finding: no leak, no memory error, no undefined
# behaviour, no failed test. The tracer stops every thread to scan their
# stacks; now and then, on a loaded machine, it dies with "Tracer caught
# signal 11" before it has looked at anything, so the run says nothing
# about the program and is worth one more try.
#   only-tracer-crashed.sh LOG
log=$1
grep -q 'LeakSanitizer has encountered a fatal error' "$log" || exit 1
! grep -qE 'detected memory leaks|ERROR: AddressSanitizer|runtime error:|\[  FAILED  \]|ERROR: libFuzzer: (timeout|out-of-memory)' "$log"
