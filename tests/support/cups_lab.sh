#!/bin/sh
# A private print scheduler for the printer tests, in a directory of its own and listening only
# on a socket there; the machine's own scheduler and /etc/cups are never touched.
#   cups_lab.sh start LAB [PID]  set up LAB, start the scheduler, add the raw queue lp1 (the
#                                default) and, when cups-filters is installed, the driver queue
#                                pdf1; with PID, the scheduler also ends when PID has gone
#   cups_lab.sh stop LAB         stop it, with the backends it started
# Exit status 77: no scheduler can be run here; LAB/skip-reason says why, and the tests skip.
# lp1's backend appends each job to LAB/out.txt; the word in LAB/out.txt.mode changes what it
# does: ok; paperout-stop (reports the paper out and stops the queue); paperout-fail (reports
# it and fails, leaving the job to the queue's error policy); paperout-wait and
# offline-wait (report the paper out or the printer off line and wait, as real backends do,
# until the word changes); offline-fail (reports it off line and fails, leaving the job to the
# queue's error policy); slow (takes the job only after 20 s). pdf1's backend does the same with
# LAB/pdf-out.txt: what the driver made of each job (PDF wrapped in the printer's own commands).
set -eu
command=$1
lab=$2

owner=${3:-}

if [ "$command" = stop ]; then
  # The scheduler leads a process group of its own: its backends go with it.
  [ -f "$lab/pid" ] && { kill -9 "-$(cat "$lab/pid")" || kill -9 "$(cat "$lab/pid")"; } 2>/dev/null || true
  exit 0
fi

skip() {
  mkdir -p "$lab"
  echo "$1" >"$lab/skip-reason"
  exit 77
}
command -v cupsd >/dev/null || skip "cupsd is not installed (package cups-daemon)"
command -v lpadmin >/dev/null || skip "lpadmin is not installed (package cups-client)"
# The scheduler runs a backend as root only when it was started by root (CI runs as root).
[ "$(id -u)" = 0 ] || skip "the test scheduler must be started by root to run its backend"
mkdir -p "$lab/spool/tmp" "$lab/cache" "$lab/state" "$lab/log" "$lab/ppd" "$lab/bin/backend"
for part in daemon filter notifier; do
  [ -e "/usr/lib/cups/$part" ] && ln -sfn "/usr/lib/cups/$part" "$lab/bin/$part"
done

cat >"$lab/testlp" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct testlp "Unknown" "Test printer"'; exit 0; fi
out=${DEVICE_URI#testlp:}
mode=$(cat "$out.mode" 2>/dev/null || echo ok)
case $mode in
  paperout-stop | paperout-fail)
    echo 'STATE: +media-empty-error' >&2
    echo 'ERROR: Out of paper.' >&2
    [ "$mode" = paperout-stop ] && exit 4
    exit 1 ;;
  offline-fail)
    echo 'STATE: +offline-report' >&2
    echo 'ERROR: Printer not connected.' >&2
    exit 1 ;;
  offline-wait | paperout-wait)
    if [ "$mode" = offline-wait ]; then echo 'STATE: +offline-report' >&2
    else echo 'STATE: +media-empty-error' >&2; fi
    while [ "$(cat "$out.mode" 2>/dev/null)" = "$mode" ]; do sleep 0.1; done ;;
  slow)
    sleep 20 ;;
esac
echo 'STATE: -media-empty-error,offline-report' >&2
if [ $# -ge 6 ]; then cat "$6" >>"$out"; else cat >>"$out"; fi
exit 0
BACKEND
install -m 0700 -o root -g root "$lab/testlp" "$lab/bin/backend/testlp"

cat >"$lab/cups-files.conf" <<CONF
ServerRoot $lab
ServerBin $lab/bin
RequestRoot $lab/spool
TempDir $lab/spool/tmp
CacheDir $lab/cache
StateDir $lab/state
AccessLog $lab/log/access_log
ErrorLog $lab/log/error_log
PageLog $lab/log/page_log
FileDevice Yes
SystemGroup root
User lp
Group lp
CONF
cat >"$lab/cupsd.conf" <<CONF
LogLevel debug
Listen $lab/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
ErrorPolicy stop-printer
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

setsid cupsd -f -c "$lab/cupsd.conf" -s "$lab/cups-files.conf" >"$lab/log/cupsd.out" 2>&1 &
scheduler=$!
echo $scheduler >"$lab/pid"
# A test that dies before it stops its scheduler must not leave it running.
if [ -n "$owner" ]; then
  (
    while kill -0 "$owner" 2>/dev/null && kill -0 "$scheduler" 2>/dev/null; do sleep 0.2; done
    kill -9 "-$scheduler" 2>/dev/null || kill -9 "$scheduler" 2>/dev/null
  ) >/dev/null 2>&1 </dev/null &
fi
export CUPS_SERVER="$lab/cups.sock"
tries=0
until lpstat -r 2>/dev/null | grep -q "is running"; do
  tries=$((tries + 1))
  [ $tries -gt 200 ] && { cat "$lab/log/cupsd.out" >&2; exit 1; }
  sleep 0.05
done
lpadmin -p lp1 -E -v "testlp:$lab/out.txt"
lpadmin -d lp1
driver=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
if [ -f "$driver" ]; then
  lpadmin -p pdf1 -E -v "testlp:$lab/pdf-out.txt" -P "$driver"
else
  echo "cups-filters is not installed (no $driver)" >"$lab/no-driver-queue"
fi
