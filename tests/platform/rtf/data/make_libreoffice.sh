#!/usr/bin/env bash
# Writes libreoffice_*.rtf, the RTF reader's peer documents, from the HTML and text beside them with
# LibreOffice's own RTF writer (soffice, e.g. Debian's libreoffice-writer-nogui). Run once where it is
# installed and commit the output; the tests only read it.
set -euo pipefail
cd "$(dirname "$0")"
command -v soffice > /dev/null || { echo "soffice is not installed" >&2; exit 1; }
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
soffice -env:UserInstallation="file://$profile" --headless --convert-to 'rtf:Rich Text Format' \
  libreoffice_styles.html libreoffice_text.txt > /dev/null
