#!/usr/bin/env bash
# Game code must read time and randomness only through the platform layer (platform/clock.h,
# platform/random.h), so that every run is reproducible. Fails when a game source calls the host
# clock or the C library's generator directly.
set -u
root="${1:-.}"
dirs=()
for d in app ui common bridge savedata level board hud popups fx home tasks events tutorial tutorialboard; do
  [ -d "$root/$d" ] && dirs+=("$root/$d")
done
[ ${#dirs[@]} -eq 0 ] && exit 0
pattern='(\bstd::time\b|(^|[^_a-zA-Z0-9:.>])time[[:space:]]*\([[:space:]]*(NULL|nullptr|0)?[[:space:]]*\)|\bgettimeofday\b|\bclock_gettime\b|\bsystem_clock\b|\bsteady_clock\b|\bhigh_resolution_clock\b|\blocaltime(_r)?\b|\bmktime\b|\bgmtime(_r)?\b|(^|[^_a-zA-Z0-9:.>])s?rand[[:space:]]*\(|\brandom_device\b)'
hits=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' "$pattern" "${dirs[@]}" | grep -v '/app/runner/' || true)
if [ -n "$hits" ]; then
  echo "game sources read the host clock or generator directly (use platform::clock / platform::random):"
  echo "$hits"
  exit 1
fi
echo "no direct host clock or generator use in game sources"
