# kelmo-check
"""A chart part that was read is never written from its tree: kelmo edit
FILE -o OUT with no operation, over every corpus DOCX, XLSX and PPTX that
holds a chart part, leaves every chart part (and its relationships) byte-
equal to the input's, and a protected file comes back encrypted again,
opening with its password to the same chart parts."""

import kelmo_check as kc
kc.need_modules('msoffcrypto')
import io
import os
import zipfile

import msoffcrypto


def archive_of(path, password=None):
    if password is None:
        return zipfile.ZipFile(path)
    with open(path, "rb") as f:
        office = msoffcrypto.OfficeFile(f)
        office.load_key(password=password)
        plain = io.BytesIO()
        office.decrypt(plain)
    return zipfile.ZipFile(plain)


def chart_entries(archive):
    return [n for n in archive.namelist() if "/charts/" in n and n.endswith((".xml", ".rels"))]


def main():
    folder = kc.corpus()
    program = kc.kelmo()
    work = kc.scratch_dir("kelmo-chart-kept-")
    picked = []
    for row in kc.rows(folder):
        if row["format"] not in ("docx", "xlsx", "pptx"):
            continue
        path = kc.file_path(folder, row)
        password = None
        if row["encrypted"] == "yes":
            password = row["password"] or "VelvetSweatshop"
        try:
            archive = archive_of(path, password)
        except Exception:
            continue
        if any(n.endswith(".xml") and "_rels" not in n for n in chart_entries(archive)):
            picked.append((row["path"], path, password, archive))
    jobs = []
    for n, (name, path, password, _) in enumerate(picked):
        job = ["edit", path, "-o", os.path.join(work, "out%d.%s" % (n, name.rsplit(".", 1)[1]))]
        if password is not None:
            job += ["--password-file", kc.password_file(work, password)]
        jobs.append(job)
    faults, parts, protected, skipped = [], 0, 0, []
    for (name, path, password, original), job, result in zip(picked, jobs, kc.batch(program, jobs)):
        if result.returncode != 0:
            # A file the reader does not open is no case.
            if kc.run_kelmo("info", *job[1:2], *job[4:]).returncode != 0 and not os.path.exists(job[3]):
                skipped.append(name)
                continue
            faults.append("%s: exit %d: %s" % (name, result.returncode, result.stderr.decode("utf-8", "replace")[:200]))
            continue
        out = job[3]
        if password is not None:
            with open(out, "rb") as f:
                if f.read(8) != b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1":
                    faults.append("%s: written without its encryption" % name)
                    continue
            protected += 1
        try:
            written = archive_of(out, password)
        except Exception as error:
            faults.append("%s: the output does not open: %s" % (name, error))
            continue
        for entry in chart_entries(original):
            parts += 1
            if entry not in written.namelist() or written.read(entry) != original.read(entry):
                faults.append("%s: %s is not byte-equal" % (name, entry))
    for fault in faults[:40]:
        print(fault)
    print("%d files, %d chart parts, %d protected files; not opened: %s" % (len(picked) - len(skipped), parts,
                                                                          protected, skipped))
    if not protected:
        faults.append("no protected chart-bearing file was checked")
    kc.compared(parts, "chart parts", len(faults))


if __name__ == "__main__":
    main()
