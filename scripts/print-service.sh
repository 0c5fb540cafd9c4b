#!/usr/bin/env bash
# A print service of the tests' own: a cupsd whose configuration, queues,
# spool, logs and socket all lie in one folder, reached through CUPS_SERVER
# set to its socket. The machine's print service, its configuration and its
# queues are never touched. Every queue's device is a file, so what a job
# sends to the printer can be read back and measured.
#
#   print-service.sh start DIR   starts the service in DIR (an empty folder of
#                                the caller's, e.g. from mktemp -d) and makes
#                                the queues; the tests then need
#                                CUPS_SERVER=DIR/cups.sock TAVOLIN_CUPS_OUT=DIR/out
#   print-service.sh stop DIR    stops it; the caller removes DIR
#
# Needs the packages cups, cups-client, cups-filters, cups-ipp-utils,
# dbus-daemon and ghostscript. As root the service runs its filters as the user lp, as the
# machine's service does; as any other user, as that user.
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
#   tavolin-2up        number-up-default=2 (two pages per sheet) with
#                      number-up-layout-default=btrl, page-border-default=
#                      single and mirror-default=true (as for transfer paper)
#   tavolin-turned     landscape-default=true (the older form of landscape)
#   tavolin-turned-mirror  landscape-default=true and mirror-default=true
#   tavolin-booklet    booklet-default=on
#   tavolin-even       page-set-default=even (a one-page job has no even page)
#   tavolin-range2     page-ranges-default=2 (nor a second page)
#   tavolin-border     page-border-default=double-thick
#   tavolin-layout     the other options of the filters that place, scale,
#                      label or add pages: position, natural-scaling, scaling,
#                      ppi, fill, crop-to-fit, page margins, page-label,
#                      output order, banner pages, automatic rotation
#   tavolin-held       job-hold-until-default=indefinite
# PDF printers (the generic PDF printer description; the file device gets
# PDF, "<queue>.pdf"):
#   tavolin-pdf        landscape-default=true, page-set-default=even,
#                      page-ranges-default=2
#   tavolin-pdf-empty  a filter that drops the document: jobs complete with
#                      no page printed
# A raster printer (the generic IPP Everywhere description: PWG raster at
# 600 dpi, no margins; "<queue>.pwg"):
#   tavolin-raster     landscape-default=true, page-set-default=even,
#                      page-ranges-default=2, booklet-default=on
# and a printer without margins, described the way a driverless (IPP
# Everywhere) queue is: A4 as 210 x 297 mm exactly (595.28 x 841.89 points,
# where the generic description rounds to 595 x 842), imageable to the edges:
#   tavolin-nomargin   PostScript, 600 dpi, A4, no margins
# a driverless (IPP Everywhere) printer: a queue made from what a printer on
# this machine, served by this script, says of itself, with the same defaults
# as the raster queue; that printer takes PWG raster and keeps each document
# as a file in DIR/out/tavolin-driverless/:
#   tavolin-driverless landscape-default=true, page-set-default=even,
#                      page-ranges-default=2, booklet-default=on
# and a printer that cannot be reached, so that its jobs stay unfinished:
#   tavolin-unreachable  sends to a closed port on this machine, which refuses
#                        every connection, so the backend keeps retrying; the
#                        tests cancel the jobs they leave there
#   tavolin-interrupted  the same, for the one test that interrupts a run
#                        while it watches its job, so that no other test's
#                        job is taken for that run's
# Output lands in DIR/out, one file per queue named after it with ".ps"
# (".pdf" for the PDF printers, ".pwg" for the raster one); the driverless
# printer names its own files, in its folder there.
set -euo pipefail

usage() { echo "usage: print-service.sh start|stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || usage
action=$1
base=$(cd "$2" && pwd)
export CUPS_SERVER=$base/cups.sock
out=$base/out
ppd=drv:///sample.drv/generic.ppd
PATH=$PATH:/usr/sbin

end() { # pid-file: ends the process it names, waiting up to 10 s
  local pid
  pid=$(cat "$1" 2>/dev/null) || return 0
  if kill "$pid" 2>/dev/null; then
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$1"
}

stop() {
  # On TERM the service stops its jobs (and their filters) and ends; then
  # the printer it sent them to, and that printer's message bus.
  end "$base/cupsd.pid"
  end "$base/printer.pid"
  end "$base/bus.pid"
}

case $action in
  stop) stop; exit 0 ;;
  start) ;;
  *) usage ;;
esac

for tool in cupsd lpadmin lpstat cupsreject cupsdisable ippeveprinter dbus-daemon; do
  command -v "$tool" >/dev/null || {
    echo "print-service: $tool is missing" >&2
    exit 1
  }
done

# As root, cupsd runs filters as lp and wants its folders owned by root with
# lp's group; lp must reach the spool through the base folder. As another
# user, cupsd can only run everything as that user.
if [ "$(id -u)" -eq 0 ]; then
  user=lp group=lp
else
  user=$(id -un) group=$(id -gn)
fi
chmod 0755 "$base"
# lp must reach the spool through every folder above it, or each filter
# fails on its job: say so now.
if [ "$(id -u)" -eq 0 ] && ! setpriv --reuid=lp --regid=lp --clear-groups test -x "$base"; then
  echo "print-service: the user lp cannot reach $base; give it a folder whose parents it may search" >&2
  exit 1
fi
mkdir -p "$base/conf/ppd" "$base/spool/tmp" "$base/cache" "$base/log" "$out"
chmod 0755 "$base/conf" "$base/cache"
chmod 0710 "$base/spool"
chmod 1770 "$base/spool/tmp"
chmod 0755 "$out"
[ "$(id -u)" -eq 0 ] && chgrp "$group" "$base/conf" "$base/conf/ppd" "$base/spool" \
  "$base/spool/tmp" "$base/cache"

cat >"$base/conf/cups-files.conf" <<CONF
ServerRoot $base/conf
StateDir $base/conf
CacheDir $base/cache
RequestRoot $base/spool
TempDir $base/spool/tmp
ErrorLog $base/log/error_log
AccessLog $base/log/access_log
PageLog $base/log/page_log
Printcap $base/conf/printcap
FileDevice Yes
User $user
Group $group
CONF
# The socket only, no network port; anyone who reaches the socket may do
# anything (it lies in the caller's folder).
cat >"$base/conf/cupsd.conf" <<CONF
Listen $CUPS_SERVER
Browsing No
DefaultShared No
WebInterface No
LogLevel warn
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
chmod 0640 "$base/conf/cups-files.conf" "$base/conf/cupsd.conf"
[ "$(id -u)" -eq 0 ] && chgrp "$group" "$base/conf/cups-files.conf" "$base/conf/cupsd.conf"

# In the foreground under our eyes, so that its process id is known; its
# own output (there is little) goes to the log folder. setsid keeps a ^C
# in the terminal for the caller, who stops the service.
setsid cupsd -f -c "$base/conf/cupsd.conf" -s "$base/conf/cups-files.conf" \
  </dev/null >"$base/log/cupsd.out" 2>&1 &
echo $! >"$base/cupsd.pid"
running() { lpstat -r 2>/dev/null | grep -q 'is running'; }
for _ in $(seq 100); do
  running && break
  kill -0 "$(cat "$base/cupsd.pid")" 2>/dev/null || break
  sleep 0.1
done
if ! running; then
  echo "print-service: cupsd did not start:" >&2
  cat "$base/log/cupsd.out" "$base/log/error_log" 2>/dev/null | tail -n 20 >&2
  stop
  exit 1
fi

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

# The generic PostScript description, made once (its driver takes seconds)
# by a queue that is removed again; each queue gets its own edited copy.
lpadmin -p tavolin-template -v "file:///dev/null" -m "$ppd" 2>/dev/null
generic=$base/generic.ppd
cp "$base/conf/ppd/tavolin-template.ppd" "$generic"
lpadmin -x tavolin-template

make_queue() { # name resolution page-size [device-uri [no-margins]]
  local name=$1 uri=${4:-file://$out/$1.ps} margins=${5:-}
  local edited=$base/$name.ppd
  awk -v opt="$resolution_option" \
    '/^\*OpenUI \*PageSize/ && !done { print opt; done = 1 } { print }' \
    "$generic" >"$edited"
  if [ -n "$margins" ]; then
    # The paper dimensions follow the imageable areas: rewritten at the end.
    awk "$no_margins" "$edited" >"$edited.2"
    mv "$edited.2" "$edited"
  fi
  # cupsd warns that printer descriptions are deprecated; this one is wanted.
  lpadmin -p "$name" -E -v "$uri" -P "$edited" -o "Resolution=$2" -o "PageSize=$3" \
    -o printer-error-policy=abort-job 2>/dev/null
  rm -f "$edited"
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
for q in turned turned-mirror booklet even range2 border layout held; do
  make_queue "tavolin-$q" 300dpi A4
done
make_queue tavolin-unreachable 600dpi A4 socket://127.0.0.1:9
make_queue tavolin-interrupted 600dpi A4 socket://127.0.0.1:9

# The defaults that a job must override to keep its true size.
lpadmin -p tavolin-fit -o print-scaling-default=fit -o fit-to-page-default=true
lpadmin -p tavolin-landscape -o orientation-requested-default=4
lpadmin -p tavolin-2up -o number-up-default=2 -o mirror-default=true \
  -o number-up-layout-default=btrl -o page-border-default=single
lpadmin -p tavolin-turned -o landscape-default=true
lpadmin -p tavolin-turned-mirror -o landscape-default=true -o mirror-default=true
lpadmin -p tavolin-booklet -o booklet-default=on
lpadmin -p tavolin-even -o page-set-default=even
lpadmin -p tavolin-range2 -o page-ranges-default=2
lpadmin -p tavolin-border -o page-border-default=double-thick
lpadmin -p tavolin-layout -o position-default=bottom-right \
  -o natural-scaling-default=50 -o scaling-default=50 -o ppi-default=30 \
  -o fill-default=true -o crop-to-fit-default=true -o page-left-default=144 \
  -o page-right-default=144 -o page-top-default=144 -o page-bottom-default=144 \
  -o page-label-default=LABEL -o outputorder-default=reverse \
  -o output-order-default=reverse-order -o job-sheets-default=standard,standard \
  -o pdfAutoRotate-default=true -o booklet-signature-default=4 \
  -o number-up-default=4 -o fitplot-default=true
lpadmin -p tavolin-held -o job-hold-until-default=indefinite

make_pdf_queue() { # name [filter]
  local name=$1 filter=${2:-}
  local model=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
  local edited=$base/$name.ppd
  if [ -n "$filter" ]; then
    sed "s|^\*cupsFilter: .*|*cupsFilter: \"application/vnd.cups-pdf 0 $filter\"|" "$model" >"$edited"
  else
    cp "$model" "$edited"
  fi
  lpadmin -p "$name" -E -v "file://$out/$name.pdf" -P "$edited" -o PageSize=A4 \
    -o printer-error-policy=abort-job 2>/dev/null
  rm -f "$edited"
}
make_pdf_queue tavolin-pdf
make_pdf_queue tavolin-pdf-empty /bin/true
lpadmin -p tavolin-pdf -o landscape-default=true -o page-set-default=even \
  -o page-ranges-default=2
lpadmin -p tavolin-raster -E -v "file://$out/tavolin-raster.pwg" \
  -m drv:///cupsfilters.drv/pwgrast.ppd -o PageSize=A4 \
  -o printer-error-policy=abort-job 2>/dev/null
lpadmin -p tavolin-raster -o landscape-default=true -o page-set-default=even \
  -o page-ranges-default=2 -o booklet-default=on

# The driverless printer. It will not start without a service-discovery
# client, and that client needs a system message bus even when nothing is
# announced: it gets one of its own, in this folder, with no discovery
# daemon on it, so the printer announces nothing and only listens on this
# machine's loopback addresses ("localhost"), on a port that was free. (With
# a stricter policy the client does not learn that no daemon is there and
# gives up.)
cat >"$base/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$base/bus.sock</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
if ! dbus-daemon --config-file="$base/bus.conf" --fork --print-pid=3 3>"$base/bus.pid" \
  </dev/null >"$base/log/bus.out" 2>&1; then
  echo "print-service: the driverless printer's message bus did not start:" >&2
  tail -n 5 "$base/log/bus.out" >&2
  stop
  exit 1
fi
spool=$out/tavolin-driverless
mkdir -p "$spool"
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
port=
for _ in $(seq 20); do
  try=$((20000 + RANDOM % 20000))
  listening "$try" && continue
  # -k keeps every document in the spool; without a command the printer
  # takes the document as printed.
  DBUS_SYSTEM_BUS_ADDRESS=unix:path=$base/bus.sock setsid ippeveprinter -r off \
    -n localhost -p "$try" -d "$spool" -k -f image/pwg-raster -s 10,0 \
    -m "Tavolin test printer" tavolin-driverless \
    </dev/null >"$base/log/printer.out" 2>&1 &
  echo $! >"$base/printer.pid"
  for _ in $(seq 50); do
    kill -0 "$(cat "$base/printer.pid")" 2>/dev/null || break
    listening "$try" && break
    sleep 0.1
  done
  if kill -0 "$(cat "$base/printer.pid")" 2>/dev/null && listening "$try"; then
    port=$try
    break
  fi
  end "$base/printer.pid"
done
if [ -z "$port" ]; then
  echo "print-service: the driverless printer did not start:" >&2
  tail -n 5 "$base/log/printer.out" >&2
  stop
  exit 1
fi
lpadmin -p tavolin-driverless -E -v "ipp://127.0.0.1:$port/ipp/print" -m everywhere \
  -o printer-error-policy=abort-job
# Its description is made from the printer's answers after the queue is; the
# paper size can only be chosen in it then.
lpadmin -p tavolin-driverless -o PageSize=A4 -o landscape-default=true -o page-set-default=even \
  -o page-ranges-default=2 -o booklet-default=on

# The two queues that must not print.
cupsreject tavolin-reject
cupsdisable tavolin-stopped
