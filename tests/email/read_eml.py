# Reads .eml files with Python's own e-mail parser and prints, per file, what
# the tests compare: the headers, the text part and the attachments.
import base64
import email
import email.policy
import json
import sys

out = []
for path in sys.argv[1:]:
    with open(path, "rb") as f:
        msg = email.message_from_binary_file(f, policy=email.policy.default)
    text_parts = []
    attachments = []
    related = []
    for part in msg.walk():
        if part.is_multipart():
            continue
        if part.get_content_disposition() == "attachment":
            attachments.append({"name": part.get_filename(), "type": part.get_content_type(),
                                "data": base64.b64encode(part.get_payload(decode=True)).decode()})
        elif part.get_content_maintype() != "text":
            # A picture the HTML part names by its content id.
            related.append({"type": part.get_content_type(),
                            "id": (part["Content-ID"] or "").strip().strip("<>"),
                            "data": base64.b64encode(part.get_payload(decode=True)).decode()})
        else:
            text_parts.append({"type": part.get_content_type(), "text": part.get_content()})
    out.append({
        "file": path,
        "subject": str(msg["Subject"]),
        "to": str(msg["To"]),
        "to_name": msg["To"].addresses[0].display_name if msg["To"] else "",
        "to_address": msg["To"].addresses[0].addr_spec if msg["To"] else "",
        "from": str(msg["From"]),
        "reply_to": str(msg["Reply-To"] or ""),
        "reference": str(msg["X-Reference"] or ""),
        "content_type": msg.get_content_type(),
        "x_headers": {k: str(v) for k, v in msg.items() if k.lower().startswith("x-")},
        "defects": len(msg.defects),
        "texts": text_parts,
        "attachments": attachments,
        "related": related,
    })
json.dump(out, sys.stdout)
