# Reads each message the container wrote with Python's email package
# (policy.default) and checks it against the file it was to carry:
#   check_messages.py MESSAGE EXPECTED-FILE EXPECTED-NAME [MESSAGE ...]
# Exit 0 when every message holds exactly one attachment whose bytes,
# name and declared type agree (the type with file -i where it is
# installed), and no header the sender did not write (Bcc).
import email
import email.policy
import shutil
import subprocess
import sys


def fail(message):
    print(message)
    sys.exit(1)


args = sys.argv[1:]
if len(args) % 3:
    fail("usage: MESSAGE FILE NAME ...")
have_file = shutil.which("file") is not None
for i in range(0, len(args), 3):
    path, expected_path, expected_name = args[i:i + 3]
    with open(path, "rb") as handle:
        raw = handle.read()
    message = email.message_from_bytes(raw, policy=email.policy.default)
    if message.defects:
        fail(f"{path}: defects {message.defects}")
    for header in ("Bcc", "bcc"):
        if message[header] is not None:
            fail(f"{path}: a {header} header appeared: {message[header]!r}")
    if message.get_content_type() != "multipart/mixed":
        fail(f"{path}: {message.get_content_type()}")
    for name in ("From", "Date", "Message-ID", "Subject"):
        if message[name] is None:
            fail(f"{path}: no {name}")
    for line in raw.split(b"\r\n"):
        if len(line) > 998:
            fail(f"{path}: a line of {len(line)} bytes")
    attachments = list(message.iter_attachments())
    if len(attachments) != 1:
        fail(f"{path}: {len(attachments)} attachments")
    part = attachments[0]
    for sub in part.walk():
        if sub.defects:
            fail(f"{path}: part defects {sub.defects}")
    data = part.get_content()
    with open(expected_path, "rb") as handle:
        expected = handle.read()
    if data != expected:
        fail(f"{path}: attachment of {len(data)} bytes differs from {expected_path} ({len(expected)} bytes)")
    if part.get_filename() != expected_name:
        fail(f"{path}: file name {part.get_filename()!r}, expected {expected_name!r}")
    body = message.get_body(preferencelist=("plain",))
    if body is None or not body.get_content():
        fail(f"{path}: no text part")
    if have_file:
        probe = subprocess.run(["file", "-b", "-i", "-"], input=data, capture_output=True, check=True)
        found = probe.stdout.decode().split(";")[0].strip()
        declared = part.get_content_type()
        # file -i names older Office documents by their container.
        same = found == declared or (declared in ("application/msword", "application/vnd.ms-excel",
                                                   "application/vnd.ms-powerpoint") and found == "application/x-ole-storage")
        if not same and declared != "application/octet-stream":
            fail(f"{path}: declared {declared}, file -i says {found}")
print(f"{len(args) // 3} messages read")
