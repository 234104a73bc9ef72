#!/usr/bin/env bash
# `cmake --install` and `cpack -G DEB` of the native tree, into a private folder (never the system).
#   install_test.sh install TREE FOLDER   DESTDIR install: the layout, no build paths left in the
#                                         binaries, lv2ls finds the installed bundle, tools run
#   install_test.sh deb TREE FOLDER       the Debian package: name, file list and the libraries
#                                         it declares it depends on
set -euo pipefail
what=$1 TREE=$(cd "$2" && pwd) WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK"
fail() {
  echo "FAIL: $*"
  exit 1
}

# What the package must hold, relative to the prefix, besides the bundle's own files.
tools=(bin/orvane-render bin/orvane-editor bin/orvane-aaxhost bin/orvane-validate)
expected() {
  printf '%s\n' "${tools[@]}" lib/orvane/Orvane.aaxplugin.so
  (cd "$TREE/lv2" && find Orvane.lv2 -type f | sed 's|^|lib/lv2/|')
}

install_layout() {
  local root=$WORK/root
  DESTDIR=$root cmake --install "$TREE" --prefix /usr >"$WORK/install.log" || fail "cmake --install: $(cat "$WORK/install.log")"
  diff -u <(expected | sort) <(cd "$root/usr" && find . -type f | sed 's|^\./||' | sort) ||
    fail "the installed files are not the tools, the plug-in library and every file of the built bundle"
  [[ -z $(find "$root" -mindepth 1 -maxdepth 1 ! -name usr) ]] || fail "files installed outside the prefix"
  for t in "${tools[@]}"; do
    [[ -x $root/usr/$t ]] || fail "$t is not executable"
  done
  # The build tree's paths must not reach an installed binary's library search path.
  while read -r elf; do
    if readelf -d "$elf" | grep -E 'R(UN)?PATH' | grep -q "$TREE"; then
      fail "$elf searches the build tree for libraries: $(readelf -d "$elf" | grep -E 'R(UN)?PATH')"
    fi
  done < <(find "$root/usr" -type f \( -name '*.so' -o -path '*/bin/*' \))
  local found
  found=$(HOME=$WORK LV2_PATH=$root/usr/lib/lv2 lv2ls | sort | tr '\n' ' ')
  [[ $found == "urn:quenmark-audio:orvane:mono urn:quenmark-audio:orvane:stereo " ]] ||
    fail "lv2ls on the installed lib/lv2 lists: $found"
  # The installed bundle loads and runs in a host (lilv): orvane-validate's LV2 mode.
  HOME=$WORK LV2_PATH=$root/usr/lib/lv2 "$root/usr/bin/orvane-validate" --lv2 urn:quenmark-audio:orvane:stereo \
    --level 1 >"$WORK/validate.log" 2>&1 || fail "installed orvane-validate --lv2 on the installed bundle: $(tail -n 20 "$WORK/validate.log")"
  [[ $("$root/usr/bin/orvane-render" --list-presets | wc -l) == 17 ]] || fail "installed orvane-render lists no presets"
  echo "installed: ${#tools[@]} tools, the plug-in library and Orvane.lv2; lv2ls lists both plug-ins"
}

deb_package() {
  (cd "$WORK" && cpack -G DEB -B "$WORK" --config "$TREE/CPackConfig.cmake" >"$WORK/cpack.log" 2>&1) ||
    fail "cpack: $(tail -n 20 "$WORK/cpack.log")"
  local debs=("$WORK"/orvane_*_*.deb)
  [[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "no orvane_VERSION_ARCH.deb in $WORK: $(ls "$WORK")"
  local deb=${debs[0]}
  [[ $(dpkg-deb -f "$deb" Package) == orvane ]] || fail "the package is not called orvane"
  diff -u <(expected | sed 's|^|./usr/|' | sort) <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort) ||
    fail "the package does not hold what cmake --install puts under /usr"
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  # The libraries the plug-in and the tools link (their Debian 12 packages).
  local names
  names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
  for lib in libc6 libstdc++6 libfftw3-single3 libsndfile1 libcairo2 libpng16-16 liblilv-0-0; do
    grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
  done
  echo "$(basename "$deb"): Depends: $depends"
}

case $what in
  install) install_layout ;;
  deb) deb_package ;;
  *) fail "unknown case $what" ;;
esac
