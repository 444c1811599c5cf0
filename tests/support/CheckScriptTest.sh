# Shared by the tests of the source checks (sourced): a scratch folder removed on exit, and
# expect <0|1> <tree> <what>, which runs the check ($script) on the tree and stops the test when
# its exit code differs, printing what the check printed; the output stays in "$work/out".
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect() {
  local rc=0
  python3 "$script" "$2" > "$work/out" || rc=$?
  if [ "$rc" -ne "$1" ]; then
    echo "FAILED: $3 (exit $rc)"; cat "$work/out"; exit 1
  fi
}
