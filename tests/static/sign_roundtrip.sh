#!/usr/bin/env bash
# Signing round trip: tools/sign.sh signs the exe and the package with a throwaway self-signed
# certificate made here, and osslsigncode verifies them. Nothing secret is kept and nothing goes
# over the network.
#
#   tests/static/sign_roundtrip.sh EXE MSI
set -uo pipefail

exe=${1:?usage: sign_roundtrip.sh EXE MSI}
msi=${2:?usage: sign_roundtrip.sh EXE MSI}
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

# dump MSI FOLDER: the package's tables and streams as files. msidump writes a table's binary
# cells into the current folder, so it runs in FOLDER.
dump() {
  local msi
  msi=$(realpath "$1")
  mkdir -p "$2" && (cd "$2" && msidump -t -s -d . "$msi" >/dev/null 2>&1)
}

# unsigned_equal KIND GIVEN SIGNED: what signing added comes off again, and nothing else had
# changed. An exe is then, byte for byte, the one we were given: that is how a signed exe is
# compared with a reproduced build. osslsigncode writes a package's storage anew, so there the
# tables and streams are compared, as msidump writes them out.
unsigned_equal() {
  local kind=$1 given=$2 signed=$3
  rm -rf "$work/unsigned" "$work/given-dump" "$work/unsigned-dump"
  osslsigncode remove-signature -in "$signed" -out "$work/unsigned" >/dev/null 2>&1 || return 1
  if [ "$kind" = exe ]; then
    cmp -s "$given" "$work/unsigned"
  else
    dump "$given" "$work/given-dump" && dump "$work/unsigned" "$work/unsigned-dump" &&
      diff -r "$work/given-dump" "$work/unsigned-dump" >/dev/null
  fi
}

# tamper WHERE FILE: one byte of the file flipped. WHERE is what it falls in: "exe" the exe's
# code; "table" a package's table stream (the string pool, at the downgrade message, which is
# in no other stream); "cabinet" the package's embedded cabinet; "padding" the unused bytes
# after the cabinet's end in its last sector, which belong to no stream.
tamper() {
  "${PCSC_PYTHON:-/usr/bin/python3}" -B - "$1" "$2" <<'PY'
import struct
import sys
import pefile
where, path = sys.argv[1], sys.argv[2]
with open(path, "rb") as handle:
    data = bytearray(handle.read())
if where == "exe":
    at = pefile.PE(data=bytes(data), fast_load=True).sections[0].PointerToRawData + 16
elif where == "table":
    # The downgrade message's end, as the string pool stores it: in the package's code page.
    text = "먼저 새 버전을 제거하시기 바랍니다".encode("cp949")
    if data.count(text) != 1:
        sys.exit(f"the downgrade message is {data.count(text)} times in the file, not once")
    at = data.index(text) + 4
else:
    cabinet = data.index(b"MSCF")
    if where == "cabinet":
        at = cabinet + 4096
    else:
        # The cabinet is a stream of whole 512-byte sectors, written one after another: what
        # follows its last byte up to the sector's end is padding (zeros).
        sector = 1 << struct.unpack_from("<H", data, 30)[0]
        at = cabinet + struct.unpack_from("<I", data, cabinet + 8)[0]
        if at % sector == 0 or any(data[at:at + (sector - at % sector)]):
            sys.exit("no padding after the cabinet's end")
data[at] ^= 0xFF
with open(path, "wb") as handle:
    handle.write(data)
PY
}

# case: how the credentials and the passphrase are given | should signing succeed
cases=(
  "cert and key, passphrase from the environment|env|yes"
  "cert and key, passphrase from a file|file|yes"
  "PKCS#12 file, passphrase from a file|pkcs12|yes"
  "cert and key, wrong passphrase|wrong|no"
)
for kind in exe msi; do
  if [ "$kind" = exe ]; then given=$exe; else given=$msi; fi
  for case in "${cases[@]}"; do
    IFS='|' read -r name how expected <<<"$case"
    name="$kind: $name"
    out="$work/signed-$how.$kind"
    rm -f "$out"
    case "$how" in
      env) PCSC_SIGN_PASSPHRASE=$passphrase "$sign" --cert "$work/cert.pem" --key "$work/key.pem" "$given" "$out" ;;
      file) "$sign" --cert "$work/cert.pem" --key "$work/key.pem" --pass-file "$work/passphrase" "$given" "$out" ;;
      pkcs12) "$sign" --pkcs12 "$work/org.pfx" --pass-file "$work/passphrase" "$given" "$out" ;;
      wrong) PCSC_SIGN_PASSPHRASE=not-$passphrase "$sign" --cert "$work/cert.pem" --key "$work/key.pem" "$given" "$out" ;;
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
    unsigned_equal "$kind" "$given" "$out" || fail "$name: signing changed more than adding the signature"
  done

  # A change to what a signed file holds breaks the signature: the exe's code; a package's table
  # stream and its cabinet. A package's signature covers its streams' contents only, so a byte
  # of the padding after a stream, in no stream, leaves it valid, as the README says.
  if [ -f "$work/signed-file.$kind" ]; then
    if [ "$kind" = exe ]; then places=(exe); else places=(table cabinet padding); fi
    for where in "${places[@]}"; do
      tampered="$work/tampered-$where.$kind"
      cp "$work/signed-file.$kind" "$tampered"
      if ! tamper "$where" "$tampered"; then
        fail "$kind: no byte of the $where to change"
      elif [ "$where" = padding ]; then
        verify "$tampered" || fail "$kind: a byte changed in the padding after a stream breaks the signature"
      elif verify "$tampered"; then
        fail "$kind: a byte changed in the $where still verifies"
      fi
    done
  fi

  # The signature is checked against its own root only: a file signed by someone else fails.
  if [ ! -f "$work/other-cert.pem" ]; then
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Someone else" -keyout "$work/other-key.pem" \
      -out "$work/other-cert.pem" 2>>"$work/openssl.log"
  fi
  if "$sign" --cert "$work/other-cert.pem" --key "$work/other-key.pem" "$given" "$work/other.$kind" >/dev/null 2>&1; then
    if verify "$work/other.$kind"; then fail "$kind: a file signed by another certificate verifies"; fi
  else
    fail "$kind: signing with an unencrypted key failed"
  fi
done

# The release's order: the signed exe packaged, then the package signed. The package holds the
# signed exe byte for byte, and is the same product and version as the build's own package.
release="$work/release"
identity() {  # the package's product code and version
  (cd "$work" && msiinfo export "$1" Property) | tr -d '\r' | grep -E '^(ProductCode|ProductVersion)'$'\t'
}
mkdir -p "$release/extracted"
if "$root/tools/package.sh" "$work/signed-file.exe" "$release/unsigned.msi" >"$work/package.log" 2>&1 &&
    "$sign" --cert "$work/cert.pem" --key "$work/key.pem" --pass-file "$work/passphrase" \
      "$release/unsigned.msi" "$release/PcSecurityCheck.msi" >"$work/sign.log" 2>&1; then
  verify "$release/PcSecurityCheck.msi" || fail "release order: the signed package does not verify"
  msiextract -C "$release/extracted" "$release/PcSecurityCheck.msi" >/dev/null 2>&1
  held=$(find "$release/extracted" -type f)
  if [ "$(printf '%s\n' "$held" | wc -l)" -ne 1 ] || ! cmp -s "$held" "$work/signed-file.exe"; then
    fail "release order: the package does not hold the signed exe (it holds: ${held:-nothing})"
  fi
  [ "$(identity "$release/PcSecurityCheck.msi")" = "$(identity "$msi")" ] ||
    fail "release order: packaging the signed exe changed the product code or version"
  # The check of a received package: made again from the exe it holds, it holds what the
  # received one holds without its signature.
  if ! { "$root/tools/package.sh" "$held" "$release/rebuilt.msi" >"$work/package.log" 2>&1 &&
      osslsigncode remove-signature -in "$release/PcSecurityCheck.msi" -out "$release/received-unsigned.msi" \
        >/dev/null 2>&1 &&
      dump "$release/rebuilt.msi" "$release/a" && dump "$release/received-unsigned.msi" "$release/b" &&
      diff -r "$release/a" "$release/b" >/dev/null; }; then
    fail "release order: the package made again from the exe it holds is not the signed one without its signature"
  fi
else
  cat "$work/package.log" "$work/sign.log"
  fail "release order: the signed exe could not be packaged and the package signed"
fi

echo "sign_roundtrip: $failures failure(s)"
[ "$failures" -eq 0 ]
