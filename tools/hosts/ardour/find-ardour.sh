#!/bin/bash
# Finds Ardour's plug-in scanners and its headless Lua host through the installed Debian package
# "ardour", whatever its version (ardour7, ardour8, ...), instead of one fixed path.
# Sourced: ardour_locate sets ARDOUR_LIB, ARDOUR_NAME (also the name of Ardour's config and cache
# folders), VST3_SCANNER, VST2_SCANNER and LUASESSION, or prints why not and returns 1.
# Run: prints those settings (exit 0) or why Ardour cannot be used (exit 1).

ardour_locate () {
	local files
	if ! files=$(dpkg-query -L ardour 2>/dev/null); then
		echo "Ardour is not installed (Debian package 'ardour'; tools/setup/deps.sh installs it)" >&2
		return 1
	fi
	VST3_SCANNER=$(grep -m1 '/ardour-vst3-scanner$' <<<"$files")
	VST2_SCANNER=$(grep -m1 '/ardour-vst-scanner$' <<<"$files")
	LUASESSION=$(grep -m1 -E '^/usr/bin/ardour[0-9]*-lua$' <<<"$files")
	local tool
	for tool in VST3_SCANNER VST2_SCANNER LUASESSION; do
		if [ -z "${!tool}" ] || [ ! -x "${!tool}" ]; then
			echo "the installed 'ardour' package has no usable $tool (${!tool:-not listed})" >&2
			return 1
		fi
	done
	ARDOUR_LIB=$(dirname "$VST3_SCANNER")
	ARDOUR_NAME=$(basename "$ARDOUR_LIB")
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
	ardour_locate || exit 1
	echo "ARDOUR_LIB=$ARDOUR_LIB"
	echo "ARDOUR_NAME=$ARDOUR_NAME"
	echo "VST3_SCANNER=$VST3_SCANNER"
	echo "VST2_SCANNER=$VST2_SCANNER"
	echo "LUASESSION=$LUASESSION"
fi
