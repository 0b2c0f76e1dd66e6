#!/usr/bin/env bash
# Signs PcSecurityCheck.exe or PcSecurityCheck.msi (Authenticode, SHA-256) with the
# organisation's certificate.
#
#   tools/sign.sh --pkcs12 org.pfx            [options] IN OUT
#   tools/sign.sh --cert chain.pem --key key.pem [options] IN OUT
#
# IN is the exe or the package (osslsigncode tells them apart by their contents), OUT the
# signed copy.
#
# Options:
#   --pass-file FILE   the key's passphrase is the first line of FILE
#                      (otherwise the environment variable PCSC_SIGN_PASSPHRASE, if set;
#                      otherwise the key is taken to be unencrypted)
#   --timestamp URL    countersign by an RFC 3161 timestamp server, so that the signature stays
#                      valid after the certificate expires (needs the network; use for releases)
#   --url URL          the address Windows shows as the publisher's "more information" link
#
# The passphrase never goes on a command line, where other users could read it from the process
# list: osslsigncode reads it from its standard input. Needs Debian's osslsigncode.
set -euo pipefail

usage() {
  sed -n '2,20s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

pkcs12="" cert="" key="" pass_file="" timestamp="" url=""
while [ $# -gt 0 ]; do
  case "$1" in
    --pkcs12) pkcs12=${2:?}; shift 2 ;;
    --cert) cert=${2:?}; shift 2 ;;
    --key) key=${2:?}; shift 2 ;;
    --pass-file) pass_file=${2:?}; shift 2 ;;
    --timestamp) timestamp=${2:?}; shift 2 ;;
    --url) url=${2:?}; shift 2 ;;
    --help|-h) usage ;;
    --*) echo "sign.sh: unknown option $1" >&2; usage ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] || usage
in=$1 out=$2

if [ -n "$pkcs12" ]; then
  [ -z "$cert$key" ] || { echo "sign.sh: give --pkcs12 or --cert and --key, not both" >&2; exit 2; }
  credentials=(-pkcs12 "$pkcs12")
elif [ -n "$cert" ] && [ -n "$key" ]; then
  credentials=(-certs "$cert" -key "$key")
else
  echo "sign.sh: no certificate: give --pkcs12, or --cert and --key" >&2
  exit 2
fi
[ -f "$in" ] || { echo "sign.sh: no such file: $in" >&2; exit 2; }
[ "$(realpath -m "$in")" != "$(realpath -m "$out")" ] || {
  echo "sign.sh: the output must not overwrite the input" >&2; exit 2; }
command -v osslsigncode >/dev/null || {
  echo "sign.sh: osslsigncode is missing (apt-get install osslsigncode)" >&2; exit 2; }

have_passphrase=yes
if [ -n "$pass_file" ]; then
  IFS= read -r passphrase < "$pass_file" || [ -n "${passphrase:-}" ]
elif [ -n "${PCSC_SIGN_PASSPHRASE+set}" ]; then
  passphrase=$PCSC_SIGN_PASSPHRASE
else
  have_passphrase=no passphrase=""
fi

# -comm: the organisation signs, so the commercial rather than the individual purpose.
options=(-h sha256 -comm -n "Norvale Corp. PC 보안프로그램 설치 점검")
[ -z "$url" ] || options+=(-i "$url")
[ -z "$timestamp" ] || options+=(-ts "$timestamp")

# Written beside the target and moved into place, so a failed signing leaves no half file.
partial="$out.partial.$$"
trap 'rm -f "$partial"' EXIT
# printf is a shell builtin: the passphrase reaches osslsigncode through a pipe only.
if [ "$have_passphrase" = yes ]; then
  printf '%s' "$passphrase" | osslsigncode sign "${credentials[@]}" -readpass - \
    "${options[@]}" -in "$in" -out "$partial" >/dev/null
else
  osslsigncode sign "${credentials[@]}" "${options[@]}" -in "$in" -out "$partial" </dev/null >/dev/null
fi || {
  echo "sign.sh: signing failed (wrong passphrase, or a key that does not match the certificate?)" >&2
  exit 1
}
mv -f "$partial" "$out"
echo "sign.sh: signed $out"
