#!/usr/bin/env bash
# Signing round trip: tools/sign.sh signs the exe with a throwaway self-signed certificate made
# here, and osslsigncode verifies it. Nothing secret is kept and nothing goes over the network.
#
#   tests/static/sign_roundtrip.sh EXE
set -uo pipefail

exe=${1:?usage: sign_roundtrip.sh EXE}
root=$(cd "$(dirname "$0")/../.." && pwd)
sign="$root/tools/sign.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL sign: $*"; failures=$((failures + 1)); }

# A fresh key, encrypted with a passphrase made up for this run only.
passphrase=$(openssl rand -hex 16)
export PASSPHRASE_FOR_OPENSSL=$passphrase
if ! openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -subj "/O=Norvale Corp./CN=Norvale test signer" \
    -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" \
    -passout env:PASSPHRASE_FOR_OPENSSL -keyout "$work/key.pem" -out "$work/cert.pem" 2>"$work/openssl.log"; then
  cat "$work/openssl.log"
  fail "could not make the throwaway certificate"
  exit 1
fi
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -passin env:PASSPHRASE_FOR_OPENSSL \
  -passout env:PASSPHRASE_FOR_OPENSSL -out "$work/org.pfx" 2>>"$work/openssl.log" \
  || fail "could not make the PKCS#12 file"
unset PASSPHRASE_FOR_OPENSSL
printf '%s\n' "$passphrase" > "$work/passphrase"

verify() {  # verify FILE: osslsigncode's verdict, with our certificate as the only root
  osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1
}

# case: how the credentials and the passphrase are given | should signing succeed
cases=(
  "cert and key, passphrase from the environment|env|yes"
  "cert and key, passphrase from a file|file|yes"
  "PKCS#12 file, passphrase from a file|pkcs12|yes"
  "cert and key, wrong passphrase|wrong|no"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name how expected <<<"$case"
  out="$work/signed-$how.exe"
  rm -f "$out"
  case "$how" in
    env) PCSC_SIGN_PASSPHRASE=$passphrase "$sign" --cert "$work/cert.pem" --key "$work/key.pem" "$exe" "$out" ;;
    file) "$sign" --cert "$work/cert.pem" --key "$work/key.pem" --pass-file "$work/passphrase" "$exe" "$out" ;;
    pkcs12) "$sign" --pkcs12 "$work/org.pfx" --pass-file "$work/passphrase" "$exe" "$out" ;;
    wrong) PCSC_SIGN_PASSPHRASE=not-$passphrase "$sign" --cert "$work/cert.pem" --key "$work/key.pem" "$exe" "$out" ;;
  esac >"$work/sign.log" 2>&1
  status=$?
  if [ "$expected" = no ]; then
    [ "$status" -ne 0 ] || fail "$name: signing succeeded"
    [ ! -e "$out" ] || fail "$name: left a file behind"
    continue
  fi
  if [ "$status" -ne 0 ]; then
    cat "$work/sign.log"
    fail "$name: sign.sh failed"
    continue
  fi
  if ! verify "$out"; then
    cat "$work/verify.log"
    fail "$name: the signature does not verify"
  fi
  grep -q "CN=Norvale test signer" "$work/verify.log" || fail "$name: signer not named in the signature"
  grep -qi "sha256" "$work/verify.log" || fail "$name: not a SHA-256 signature"
  # The signature is added and nothing else changed: without it the file is, byte for byte, the
  # exe we were given. That is how a signed exe is compared with a reproduced build.
  osslsigncode remove-signature -in "$out" -out "$work/unsigned.exe" >/dev/null 2>&1
  cmp -s "$exe" "$work/unsigned.exe" || fail "$name: signing changed more than adding the signature"
done

# Any change to a signed file breaks the signature: one byte of the code, flipped.
tampered="$work/tampered.exe"
if [ -f "$work/signed-file.exe" ]; then
  cp "$work/signed-file.exe" "$tampered"
  "${PCSC_PYTHON:-/usr/bin/python3}" -B - "$tampered" <<'PY'
import sys
import pefile
path = sys.argv[1]
with open(path, "rb") as handle:
    data = bytearray(handle.read())
data[pefile.PE(data=bytes(data), fast_load=True).sections[0].PointerToRawData + 16] ^= 0xFF
with open(path, "wb") as handle:
    handle.write(data)
PY
  if verify "$tampered"; then fail "a changed file still verifies"; fi
fi

# The signature is checked against its own root only: a file signed by someone else fails.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Someone else" -keyout "$work/other-key.pem" \
  -out "$work/other-cert.pem" 2>>"$work/openssl.log"
if "$sign" --cert "$work/other-cert.pem" --key "$work/other-key.pem" "$exe" "$work/other.exe" >/dev/null 2>&1; then
  if verify "$work/other.exe"; then fail "a file signed by another certificate verifies"; fi
else
  fail "signing with an unencrypted key failed"
fi

echo "sign_roundtrip: $failures failure(s)"
[ "$failures" -eq 0 ]
