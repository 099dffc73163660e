#!/usr/bin/python3
"""Writes the seed files of fuzz/fuzz_encryptioninfo and
fuzz/fuzz_agile_descriptor: small encryption descriptions made here, with a
low spin count so the fuzz targets reach the password path (password
"kelmo"). Needs the cryptography package. Run from the repository root."""
import base64
import hashlib
import os
import struct

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

PASSWORD = "kelmo".encode("utf-16-le")


def aes_cbc(key, iv, data):
    e = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    return e.update(data) + e.finalize()


def agile_descriptor(hash_name, key_bits, spin, package_key_bits=None):
    h = {"SHA1": hashlib.sha1, "SHA512": hashlib.sha512}[hash_name]
    size = h().digest_size
    package_key_bits = package_key_bits or key_bits
    salt = bytes(range(16))
    key_data_salt = bytes(range(16, 32))
    spun = h(salt + PASSWORD).digest()
    for i in range(spin):
        spun = h(struct.pack("<I", i) + spun).digest()

    def key(block_key):
        k = h(spun + bytes.fromhex(block_key)).digest()
        n = key_bits // 8
        return k[:n] if n <= len(k) else k + b"\x36" * (n - len(k))

    verifier = bytes(range(100, 116))
    verifier_hash = h(verifier).digest()
    verifier_hash += b"\0" * (-len(verifier_hash) % 16)
    package_key = bytes(range(200, 200 + package_key_bits // 8))
    return (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
        '<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" '
        'xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
        '<keyData saltSize="16" blockSize="16" keyBits="%d" hashSize="%d" cipherAlgorithm="AES" '
        'cipherChaining="ChainingModeCBC" hashAlgorithm="%s" saltValue="%s"/>'
        '<dataIntegrity encryptedHmacKey="AAAAAAAAAAAAAAAAAAAAAA==" encryptedHmacValue="AAAAAAAAAAAAAAAAAAAAAA=="/>'
        '<keyEncryptors><keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
        '<p:encryptedKey spinCount="%d" saltSize="16" blockSize="16" keyBits="%d" hashSize="%d" cipherAlgorithm="AES" '
        'cipherChaining="ChainingModeCBC" hashAlgorithm="%s" saltValue="%s" encryptedVerifierHashInput="%s" '
        'encryptedVerifierHashValue="%s" encryptedKeyValue="%s"/></keyEncryptor></keyEncryptors></encryption>'
        % (
            package_key_bits, size, hash_name, base64.b64encode(key_data_salt).decode(),
            spin, key_bits, size, hash_name, base64.b64encode(salt).decode(),
            base64.b64encode(aes_cbc(key("fea7d2763b4b9e79"), salt, verifier)).decode(),
            base64.b64encode(aes_cbc(key("d7aa0f6d3061344e"), salt, verifier_hash)).decode(),
            base64.b64encode(aes_cbc(key("146e0be7abacd0d6"), salt, package_key)).decode(),
        )
    ).encode("ascii")


def standard_info(major, csp, terminator):
    header = struct.pack("<IIiiIIII", 0x24, 0, 0x660E, 0x8004, 128, 0x18, 0, 0)
    header += csp.encode("utf-16-le") + (b"\0\0" if terminator else b"")
    verifier = struct.pack("<I", 16) + bytes(range(16)) + bytes(range(16, 32)) + struct.pack("<I", 20) + bytes(range(32, 64))
    return struct.pack("<HHII", major, 2, 0x24, len(header)) + header + verifier


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


info = "fuzz/seeds/fuzz_encryptioninfo"
write(info, "standard-3.2", standard_info(3, "Microsoft Enhanced RSA and AES Cryptographic Provider", True))
write(info, "standard-4.2-unterminated-csp", standard_info(4, "Provider ", False))
write(info, "standard-4.2-no-csp", standard_info(4, "", False))
write(info, "agile-sha1", struct.pack("<HHI", 4, 4, 0x40) + agile_descriptor("SHA1", 128, 8))
write(info, "rc4-cryptoapi-2.2", standard_info(2, "Microsoft Base Cryptographic Provider v1.0", True).replace(
    struct.pack("<i", 0x660E), struct.pack("<i", 0x6801), 1))
write(info, "rc4-1.1", struct.pack("<HH", 1, 1) + bytes(range(48)))

descriptor = "fuzz/seeds/fuzz_agile_descriptor"
write(descriptor, "sha1-aes128", agile_descriptor("SHA1", 128, 8))
write(descriptor, "sha512-aes256", agile_descriptor("SHA512", 256, 4))
write(descriptor, "sha1-aes256-padded-key", agile_descriptor("SHA1", 256, 2))
write(descriptor, "sha512-password-key-over-aes128", agile_descriptor("SHA512", 256, 3, package_key_bits=128))
