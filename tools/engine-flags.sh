# Sourced by the scripts that start the terminal. The browser engine of the terminal's HTML pages
# runs as root only without its sandbox, and the program itself never turns the sandbox off: for
# the root user (the effective one) "--no-sandbox" joins QTWEBENGINE_CHROMIUM_FLAGS, and the script
# says so; for every other user the flags stay as they are. Once per run: a script sourced from one
# that has done it says nothing more.
if [ -z "${TERMINAL_ENGINE_FLAGS_SET:-}" ]; then
  export TERMINAL_ENGINE_FLAGS_SET=1
  if [ "$(id -u)" -eq 0 ]; then
    case " ${QTWEBENGINE_CHROMIUM_FLAGS:-} " in
      *" --no-sandbox "*) ;;
      *) export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:+$QTWEBENGINE_CHROMIUM_FLAGS }--no-sandbox" ;;
    esac
    echo "running as root: the browser engine of the HTML pages runs without its sandbox (QTWEBENGINE_CHROMIUM_FLAGS=\"$QTWEBENGINE_CHROMIUM_FLAGS\")"
  fi
fi
