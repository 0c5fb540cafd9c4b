#!/usr/bin/env bash
# Starts a local print service for the printing tests and makes the test
# queues. Every queue's device is a file, so what a job sends to the printer
# can be read back and measured. Needs root and the packages cups,
# cups-client, cups-bsd, cups-filters and ghostscript. Safe to run again: it
# is quick when the service runs and the queues exist.
#
# Queues (no default printer is set; the tests choose by name):
#   tavolin-test          PostScript, 300 dpi, A4
#   tavolin-test-600x300  PostScript, 600 dpi across and 300 down, Letter;
#                         its name holds the first one's
# The generic PostScript description has no resolution option; the queues
# get one, whose code sets the resolution of the page device, so that a
# PostScript interpreter rendering the output does so at the queue's dots.
#   tavolin-reject     refuses every job (cupsreject)
#   tavolin-stopped    accepts jobs but is stopped (cupsdisable)
#   tavolin-broken     its device cannot be opened; a job there is aborted
# Queues whose own defaults would change a page's size or turn it, unless a
# job names those options itself (PostScript, 300 dpi, A4):
#   tavolin-fit        print-scaling-default=fit, fit-to-page-default=true
#   tavolin-landscape  orientation-requested-default=4 (landscape)
#   tavolin-2up        number-up-default=2 (two pages per sheet) and
#                      mirror-default=true (as for transfer paper)
# and a printer without margins, described the way a driverless (IPP
# Everywhere) queue is: A4 as 210 x 297 mm exactly (595.28 x 841.89 points,
# where the generic description rounds to 595 x 842), imageable to the edges:
#   tavolin-nomargin   PostScript, 600 dpi, A4, no margins
# and a printer that cannot be reached, so that its jobs stay unfinished:
#   tavolin-unreachable  sends to a closed port on this machine, which refuses
#                        every connection, so the backend keeps retrying; the
#                        tests cancel the jobs they leave there
# Output lands in $TAVOLIN_CUPS_OUT (default /var/spool/tavolin-test), one
# file per queue named after it with ".ps".
set -euo pipefail

out=${TAVOLIN_CUPS_OUT:-/var/spool/tavolin-test}
ppd=drv:///sample.drv/generic.ppd

if [ "$(id -u)" -ne 0 ]; then
  echo "cups-test-setup: needs root; the printing tests will skip" >&2
  exit 1
fi
for tool in cupsd lpadmin lpstat cupsreject cupsdisable; do
  command -v "$tool" >/dev/null || PATH=$PATH:/usr/sbin
  command -v "$tool" >/dev/null || {
    echo "cups-test-setup: $tool is missing" >&2
    exit 1
  }
done

# File devices are off by default; cupsd reads this file only when it starts.
files_conf=/etc/cups/cups-files.conf
changed=no
if ! grep -qx 'FileDevice Yes' "$files_conf"; then
  sed -i '/^FileDevice/d' "$files_conf"
  echo 'FileDevice Yes' >>"$files_conf"
  changed=yes
fi

running() { lpstat -r 2>/dev/null | grep -q 'is running'; }

if running && [ $changed = yes ]; then
  # A service started before the change ignores file devices: restart it.
  pid=$(cat /run/cups/cupsd.pid 2>/dev/null || true)
  if [ -n "$pid" ]; then
    kill "$pid"
    for _ in $(seq 50); do running || break; sleep 0.1; done
  fi
fi
if ! running; then
  mkdir -p /run/cups /var/spool/cups/tmp
  cupsd # daemonises
  for _ in $(seq 100); do running && break; sleep 0.1; done
  running || { echo "cups-test-setup: cupsd did not start" >&2; exit 1; }
fi

mkdir -p "$out"
exists() { lpstat -p "$1" >/dev/null 2>&1; }

resolution_option='*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 AnySetup *Resolution
*DefaultResolution: 600dpi
*Resolution 300dpi/300 DPI: "<</HWResolution[300 300]>>setpagedevice"
*Resolution 600dpi/600 DPI: "<</HWResolution[600 600]>>setpagedevice"
*Resolution 600x300dpi/600x300 DPI: "<</HWResolution[600 300]>>setpagedevice"
*CloseUI: *Resolution'

# The paper sizes of a printer without margins: every imageable area is the
# whole sheet, and A4 is exact.
no_margins='
/^\*(PageSize|PageRegion) A4\// { sub(/\[595 842\]/, "[595.28 841.89]") }
/^\*PaperDimension A4\// { sub(/"595 842"/, "\"595.28 841.89\"") }
{ split($0, q, "\""); key = q[1]; sub(/^\*[A-Za-z]+ /, "", key) }
/^\*PaperDimension / { dim[key] = q[2] }
/^\*ImageableArea / { area[NR] = key }
{ lines[NR] = $0 }
END {
  for (i = 1; i <= NR; i++)
    print (i in area) ? "*ImageableArea " area[i] "\"0 0 " dim[area[i]] "\"" : lines[i]
}'

make_queue() { # name resolution page-size [device-uri [no-margins]]
  local name=$1 uri=${4:-file://$out/$1.ps} ppd_file=/etc/cups/ppd/$1.ppd
  local margins=${5:-}
  # A queue left by an earlier run is kept only when it is still as wanted.
  if exists "$name" && grep -qx "\*DefaultResolution: $2" "$ppd_file" &&
    grep -qx "\*DefaultPageSize: $3" "$ppd_file" &&
    { [ -z "$margins" ] || grep -q '^\*ImageableArea A4/A4: "0 0 595.28 841.89"' "$ppd_file"; } &&
    lpstat -v "$name" | grep -q "${uri#file://}\$"; then
    return 0
  fi
  # cupsd warns that drivers are deprecated; the generic one is what we want.
  lpadmin -p "$name" -v "$uri" -m "$ppd" 2>/dev/null
  local tmp
  tmp=$(mktemp)
  awk -v opt="$resolution_option" \
    '/^\*OpenUI \*PageSize/ && !done { print opt; done = 1 } { print }' \
    "/etc/cups/ppd/$name.ppd" >"$tmp"
  if [ -n "$margins" ]; then
    # The paper dimensions follow the imageable areas: rewritten at the end.
    awk "$no_margins" "$tmp" >"$tmp.2"
    mv "$tmp.2" "$tmp"
  fi
  lpadmin -p "$name" -E -P "$tmp" -o "Resolution=$2" -o "PageSize=$3" \
    -o printer-error-policy=abort-job 2>/dev/null
  rm -f "$tmp"
}

make_queue tavolin-test 300dpi A4
make_queue tavolin-test-600x300 600x300dpi Letter
make_queue tavolin-reject 600dpi A4
make_queue tavolin-stopped 600dpi A4
make_queue tavolin-broken 600dpi A4 "file://$out/no-such-folder/out.ps"
make_queue tavolin-fit 300dpi A4
make_queue tavolin-landscape 300dpi A4
make_queue tavolin-2up 300dpi A4
make_queue tavolin-nomargin 600dpi A4 "" no-margins
make_queue tavolin-unreachable 600dpi A4 socket://127.0.0.1:9

# The defaults that a job must override to keep its true size; setting them
# again is cheap and undoes a change made by hand.
lpadmin -p tavolin-fit -o print-scaling-default=fit -o fit-to-page-default=true
lpadmin -p tavolin-landscape -o orientation-requested-default=4
lpadmin -p tavolin-2up -o number-up-default=2 -o mirror-default=true

# Put the three special queues in their state each time: a test run may have
# been stopped half-way, and the state is cheap to set.
cupsreject tavolin-reject
cupsaccept tavolin-stopped tavolin-broken tavolin-unreachable
cupsenable tavolin-broken tavolin-unreachable
cupsdisable tavolin-stopped
for q in tavolin-test tavolin-test-600x300 tavolin-fit tavolin-landscape \
  tavolin-2up tavolin-nomargin; do
  cupsaccept "$q"
  cupsenable "$q"
done
