# SPDX-License-Identifier: GPL-3.0-or-later
# A private PulseAudio sound server with one null sink, for scripts that measure what is heard.
# Source it after script_base.sh (or lib.sh): it uses $work, pids and fail. The server lives in a
# runtime folder of its own, so it never meets the desktop's, and goes with the script.
#
#   pulse_start            start the server; its null sink "kestrova_test" is the default
#   pulse_record FILE      record the sink's monitor into FILE (raw s16le, 2 channels, 44.1 kHz)
#   pulse_stop_recording   end the recording, its last samples written
#   pulse_stop             end the server
pulse_rate=44100

pulse_start() {
    pulse_dir="$work/pulse"
    mkdir -p "$pulse_dir/runtime" "$pulse_dir/home" && chmod 700 "$pulse_dir/runtime"
    # Generous buffering: on a loaded machine the sink must not underrun where the program
    # does not; the recording is the measure, so nothing here shortens or pads it.
    cat >"$pulse_dir/default.pa" <<PA
load-module module-null-sink sink_name=kestrova_test rate=$pulse_rate channels=2
load-module module-native-protocol-unix auth-anonymous=1
set-default-sink kestrova_test
PA
    printf 'autospawn = no\n' >"$pulse_dir/client.conf"
    export XDG_RUNTIME_DIR="$pulse_dir/runtime"
    export PULSE_CLIENTCONFIG="$pulse_dir/client.conf"
    export PULSE_SERVER="unix:$pulse_dir/runtime/pulse/native"
    # As root the server warns that it is meant for a user, and runs; -n leaves out the system's
    # default.pa, so only the modules above are loaded, and no realtime or high priority is asked.
    HOME="$pulse_dir/home" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --disallow-module-loading=no --realtime=no --high-priority=no --log-target=stderr \
        -F "$pulse_dir/default.pa" >"$pulse_dir/server.log" 2>&1 &
    pulse_pid=$!
    pids+=("$pulse_pid")
    pulse_answers() { pactl info >/dev/null 2>&1; }
    wait_for 100 pulse_answers || fail "PulseAudio did not start: $(cat "$pulse_dir/server.log")"
}

pulse_record() {
    parec --device=kestrova_test.monitor --format=s16le --rate=$pulse_rate --channels=2 \
        --latency-msec=20 --raw >"$1" 2>"$pulse_dir/parec.log" &
    pulse_recorder=$!
    pids+=("$pulse_recorder")
    recording_started() { pactl list short source-outputs 2>/dev/null | grep -q .; }
    wait_for 50 recording_started || fail "parec did not start: $(cat "$pulse_dir/parec.log")"
}

pulse_stop_recording() {
    kill -INT "$pulse_recorder" 2>/dev/null || true
    wait "$pulse_recorder" 2>/dev/null || true
}

pulse_stop() {
    kill "$pulse_pid" 2>/dev/null || true
    wait "$pulse_pid" 2>/dev/null || true
}
