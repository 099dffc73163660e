# kelmo-check
"""libcrypto is loaded only by a run that hashes or ciphers.

The dynamic loader's own trace (LD_DEBUG=libs) names every library it
initialises. kelmo info and extract of a plain package must not load
libcrypto; a decrypt must, and its package must read in Python's zipfile
with the entries the encrypted file holds. A direct libcrypto call added
outside Platform/Crypto, or kelmo linked without --as-needed, loads it in
every run again."""
import kelmo_check as kc
import io
import os
import subprocess
import zipfile


def run_traced(kelmo, args):
    env = dict(os.environ, LD_DEBUG="libs")
    result = subprocess.run([kelmo] + args, capture_output=True, env=env, timeout=120)
    loaded = [line for line in result.stderr.decode("utf-8", "replace").splitlines()
              if "calling init:" in line]
    return result, any("libcrypto.so" in line for line in loaded), len(loaded)


def main():
    faults = kc.Faults()
    kelmo = kc.kelmo()
    shared = kc.shared_dir()
    if not shared:
        kc.skip("KELMO_SHARED_DIR is not set")
    corpus = os.path.join(shared, "corpus")
    plain = os.path.join(corpus, "poi/document/documentProtection_comments_no_password.docx")
    protected = os.path.join(corpus, "poi/document/bug53475-password-is-pass.docx")
    with kc.scratch() as work:
        for args in (["info", plain], ["extract", plain, "word/document.xml", os.path.join(work, "part.xml")]):
            result, crypto, count = run_traced(kelmo, args)
            faults.check(result.returncode == 0, "%s failed: %s" % (args[0], result.stderr[-300:]))
            faults.check(count > 0, "%s: no library initialisation traced" % args[0])
            faults.check(not crypto, "%s loads libcrypto" % args[0])
        password = os.path.join(work, "password")
        with open(password, "w") as out:
            out.write("pass")
        package = os.path.join(work, "package.docx")
        result, crypto, _ = run_traced(kelmo, ["decrypt", "--password-file", password, protected, package])
        faults.check(result.returncode == 0, "decrypt failed: %s" % result.stderr[-300:])
        faults.check(crypto, "decrypt did not load libcrypto")
        if result.returncode == 0:
            with open(package, "rb") as data:
                names = zipfile.ZipFile(io.BytesIO(data.read())).namelist()
            faults.check("word/document.xml" in names, "decrypted package lacks word/document.xml: %s" % names)
    faults.finish(faults.checked, "checks")


main()
