# Sourced by scripts/test.sh and scripts/sanitize-windows.sh: a pool of virtual X servers
# for the window tests, one run of a window test program on each at a time.

# Starts $1 virtual X servers (Xvfb, each picking a free display number itself) and writes
# the ctest resource spec of their display numbers to $display_pool/resources.json. Sets
# display_pool, display_ids (the numbers) and display_pids. Fails, with the server's log,
# when one does not start within 20 s.
start_displays() {
  local count=$1 i t n
  display_pids=()
  display_ids=()
  display_pool=$(mktemp -d /tmp/pelthorn3-displays.XXXXXX)
  for ((i = 0; i < count; i++)); do
    # Xvfb writes its display number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_pool/$i" >"$display_pool/$i.log" 2>&1 &
    display_pids+=($!)
  done
  for ((i = 0; i < count; i++)); do
    for ((t = 0; t < 200; t++)); do
      if [ -s "$display_pool/$i" ] || ! kill -0 "${display_pids[$i]}" 2>/dev/null; then break; fi
      sleep 0.1
    done
    n=$(tr -dc '0-9' <"$display_pool/$i")
    if [ -z "$n" ]; then
      echo "a virtual X server did not start:" >&2
      cat "$display_pool/$i.log" >&2
      return 1
    fi
    display_ids+=("$n")
  done
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"xdisplay": ['
    local sep=""
    for n in "${display_ids[@]}"; do printf '%s{"id": "%s", "slots": 1}' "$sep" "$n"; sep=", "; done
    printf ']}]}\n'
  } >"$display_pool/resources.json"
}

# Ends the servers start_displays started and removes the pool's folder.
stop_displays() {
  local p
  for p in "${display_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${display_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  display_pids=()
  if [ -n "${display_pool:-}" ]; then rm -rf "$display_pool"; fi
  display_pool=""
}
