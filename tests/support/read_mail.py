#!/usr/bin/python3
"""Reads one message from standard input with Python's email package (policy=default), as an
independent reader, and prints what the delivery tests look at as JSON: the tree of content
types, every leaf part's type, file name, disposition, Content-ID, charset and decoded content
(base64), and the headers of the message."""
import base64
import email
import email.policy
import json
import sys

message = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)


def structure(part):
    """"multipart/related[text/html,image/gif]" for a part and what it holds."""
    if not part.is_multipart():
        return part.get_content_type()
    return part.get_content_type() + '[' + ','.join(structure(p) for p in part.iter_parts()) + ']'


parts = []
for part in message.walk():
    if part.is_multipart():
        continue
    parts.append({
        'type': part.get_content_type(),
        'filename': part.get_filename(),
        'name': part.get_param('name'),
        'disposition': part.get_content_disposition(),
        'content_id': part.get('Content-ID'),
        'charset': part.get_content_charset(),
        'content': base64.b64encode(part.get_payload(decode=True) or b'').decode('ascii'),
    })
print(json.dumps({
    'headers': {name: str(value) for name, value in message.items()},
    'defects': len(message.defects),
    'structure': structure(message),
    'parts': parts,
}))
