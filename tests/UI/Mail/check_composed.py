# Reads one message the composer wrote with Python's email package
# (policy.default) and checks it against what the test meant to send:
#   check_composed.py MESSAGE EXPECTATIONS-JSON
# The expectations: "headers" (the exact set of header names), "to", "cc",
# "bcc" (address lists), "subject", "text" (in the text part), "html" (in
# the HTML part, or null for a plain body), "attachments" ([name, path or
# null, content type]). Exit 0 when all hold; else one line why.
import email
import email.policy
import io
import json
import sys
import zipfile


def fail(message):
    print(message)
    sys.exit(1)


path, expected = sys.argv[1], json.loads(sys.argv[2])
with open(path, "rb") as handle:
    raw = handle.read()
for line in raw.split(b"\r\n"):
    if len(line) > 998:
        fail(f"a line of {len(line)} bytes")
if b"\n" in raw.replace(b"\r\n", b"") or b"\r" in raw.replace(b"\r\n", b""):
    fail("a bare CR or LF")
message = email.message_from_bytes(raw, policy=email.policy.default)
if message.defects:
    fail(f"defects {message.defects}")
names = sorted(set(message.keys()))
if names != sorted(expected["headers"]):
    fail(f"headers {names}, expected {sorted(expected['headers'])}")
for name in message.keys():
    if len(message.get_all(name)) != 1:
        fail(f"{name} appears {len(message.get_all(name))} times")
for field in ("to", "cc", "bcc"):
    header = message[field]
    found = [a.addr_spec for a in header.addresses] if header is not None else []
    if found != expected.get(field, []):
        fail(f"{field}: {found}, expected {expected.get(field, [])}")
if "subject" in expected and str(message["subject"]) != expected["subject"]:
    fail(f"subject {str(message['subject'])!r}, expected {expected['subject']!r}")
if message.get_content_type() != "multipart/mixed":
    fail(f"top type {message.get_content_type()}")
plain = message.get_body(preferencelist=("plain",))
if plain is None or expected.get("text", "") not in plain.get_content():
    fail(f"text part {plain.get_content() if plain else None!r} lacks {expected.get('text')!r}")
html = message.get_body(preferencelist=("html",))
if expected.get("html") is None:
    if html is not None:
        fail("an HTML part in a plain message")
else:
    if html is None or expected["html"] not in html.get_content():
        fail(f"HTML part lacks {expected['html']!r}")
    alternative = message.get_payload()[0]
    if alternative.get_content_type() != "multipart/alternative":
        fail(f"body type {alternative.get_content_type()}")
attachments = list(message.iter_attachments())
if len(attachments) != len(expected.get("attachments", [])):
    fail(f"{len(attachments)} attachments, expected {len(expected.get('attachments', []))}")
for part, (name, source, content_type) in zip(attachments, expected.get("attachments", [])):
    for sub in part.walk():
        if sub.defects:
            fail(f"part defects {sub.defects}")
    if part.get_filename() != name:
        fail(f"file name {part.get_filename()!r}, expected {name!r}")
    if part.get_content_type() != content_type:
        fail(f"type {part.get_content_type()}, expected {content_type}")
    data = part.get_content()
    if source is not None:
        with open(source, "rb") as handle:
            want = handle.read()
        if data != want:
            fail(f"attachment {name!r} of {len(data)} bytes differs from {source}")
        if name.endswith(".docx"):
            with zipfile.ZipFile(io.BytesIO(data)) as archive:
                if "word/document.xml" not in archive.namelist():
                    fail("the DOCX has no word/document.xml")
            try:
                import docx
            except ImportError:
                docx = None
            if docx is not None:
                docx.Document(io.BytesIO(data))
print("ok")
