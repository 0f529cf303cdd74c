#!/usr/bin/env bash
# Rebuilds the stand-in stored files: three application images, three bootloaders and the
# programmer configuration archive. Needs Debian's gcc-avr, avr-libc and zip.
#   build.sh [output folder]   (default: the stored/ folder beside this script)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/stored}
for tool in avr-gcc avr-objcopy zip; do
  command -v "$tool" >/dev/null || { echo "build.sh: $tool is missing (apt-get install gcc-avr avr-libc zip)" >&2; exit 2; }
done
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cflags=(-Os -mrelax -std=gnu99 -Wall -Wextra -Werror -DF_CPU=20000000UL -ffunction-sections)

# Application image: mcu, version digits, output name.
app() {
  avr-gcc -mmcu="$1" "${cflags[@]}" -DVERSION_DIGITS="\"$2\"" -o "$work/$3.elf" "$here/app.c"
  avr-objcopy -O binary -j .text -j .data "$work/$3.elf" "$out/$3"
}

# Bootloader: mcu, boot section start, size limit, output name, extra flags.
boot() {
  local mcu=$1 start=$2 limit=$3 name=$4
  shift 4
  avr-gcc -mmcu="$mcu" "${cflags[@]}" "$@" -Wl,--section-start=.text="$start" \
    -o "$work/$name.elf" "$here/boot.c"
  avr-objcopy -O ihex -j .text -j .data "$work/$name.elf" "$out/$name"
  local size
  size=$(avr-objcopy -O binary -j .text -j .data "$work/$name.elf" /dev/stdout | wc -c)
  if ((size > limit)); then
    echo "build.sh: $name is $size bytes, over its $limit-byte boot section" >&2
    exit 1
  fi
}

app atmega644p 11 TESSALY_m644p.bin
app atmega1284p 12 TESSALY_m1284p.bin
app atmega328p 10 TESSALY.bin
boot atmega644p 0xFC00 1024 BLSm644p.hex
boot atmega1284p 0x1FC00 1024 BLSm1284p.hex
boot atmega328p 0x7E00 512 BLSm328P.hex -nostartfiles -DNO_STARTFILES

# Fixed time stamps and no extra fields, so the archive comes out the same on every run.
cp "$here/programmer.conf" "$work/programmer.conf"
touch -d '2026-01-01 00:00:00 UTC' "$work/programmer.conf"
rm -f "$out/avrdude.zip"
(cd "$work" && TZ=UTC zip -q -X -D "$out/avrdude.zip" programmer.conf)
echo "stored files written to $out"
