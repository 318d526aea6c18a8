# Sourced by the benchmark scripts that run the real program: starts a
# virtual X server. Needs $work, a scratch folder; sets $xvfb (the server's
# process, for the caller's cleanup) and $display, or says why not and ends
# the script as skipped. The server keeps its settings (xset) when the last
# client leaves (-noreset).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do
  [ -s "$work/display" ] && break
  sleep 0.5
done
[ -s "$work/display" ] || { echo "skipped: Xvfb did not start"; exit 0; }
display=":$(cat "$work/display")"
