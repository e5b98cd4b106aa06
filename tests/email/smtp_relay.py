# A mail relay for the e-mail tests, on the loopback interface only, on a port
# the system chooses; it prints "PORT <n>" once it listens. Each message it
# takes is kept in OUT as NNNN.eml (the data as received) beside NNNN.json
# (the envelope: sender, recipients, who signed in).
#
# It stops when its standard input closes (the test is done or gone) or
# after --lifetime seconds, whichever comes first.
#
#   --refuse ADDRESS       answers RCPT for ADDRESS with 550 (repeatable)
#   --user U --password P  mail needs a sign-in as U with P, offered only
#                          over an encrypted connection
#   --make-cert DIR        makes a self-signed certificate for localhost and
#                          127.0.0.1 (DIR/cert.pem, DIR/key.pem) and offers
#                          STARTTLS with it, or implicit TLS with --tls
#   --cert-name NAME       makes that certificate for NAME alone instead
#   --silent               takes connections and never answers
#   --drop-after-data      takes a message's data, then drops the connection
#                          without a reply (and keeps nothing)
import argparse
import asyncio
import json
import os
import ssl
import subprocess
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult

parser = argparse.ArgumentParser()
parser.add_argument("--out", required=True)
parser.add_argument("--refuse", action="append", default=[])
parser.add_argument("--user")
parser.add_argument("--password")
parser.add_argument("--make-cert")
parser.add_argument("--cert-name")
parser.add_argument("--tls", action="store_true")
parser.add_argument("--silent", action="store_true")
parser.add_argument("--drop-after-data", action="store_true")
parser.add_argument("--lifetime", type=float, default=120)
args = parser.parse_args()
os.makedirs(args.out, exist_ok=True)
refused = {a.lower() for a in args.refuse}


class Keeper:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in refused:
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if args.drop_after_data:
            server.transport.abort()
            return "421 4.3.0 never sent: the connection is gone"
        n = len([f for f in os.listdir(args.out) if f.endswith(".eml")]) + 1
        base = os.path.join(args.out, "%04d" % n)
        login = session.auth_data.login.decode() if session.auth_data else None
        with open(base + ".json", "w") as f:
            json.dump({"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos, "login": login}, f)
        with open(base + ".tmp", "wb") as f:
            f.write(envelope.original_content)
        os.rename(base + ".tmp", base + ".eml")
        return "250 2.0.0 Message accepted"


def authenticate(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login.decode() == args.user and auth_data.password.decode() == args.password
    # Not "handled": the server itself answers a refusal with 535.
    return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)


def make_context():
    if not args.make_cert:
        return None
    os.makedirs(args.make_cert, exist_ok=True)
    cert = os.path.join(args.make_cert, "cert.pem")
    key = os.path.join(args.make_cert, "key.pem")
    name = args.cert_name or "localhost"
    names = "DNS:" + args.cert_name if args.cert_name else "DNS:localhost,IP:127.0.0.1"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=" + name, "-addext", "subjectAltName=" + names],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


class Silent(asyncio.Protocol):
    def connection_made(self, transport):
        self.transport = transport  # held open, never answered


def main():
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    context = make_context()
    if args.silent:
        factory = Silent
    else:
        def factory():
            options = dict(hostname="relay.test", authenticator=authenticate if args.user else None,
                           auth_required=bool(args.user), auth_require_tls=True, timeout=args.lifetime)
            if context and not args.tls:
                options.update(tls_context=context, require_starttls=True)
            return SMTP(Keeper(), **options)
    server = loop.run_until_complete(
        loop.create_server(factory, host="127.0.0.1", port=0, ssl=context if args.tls else None))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)

    def wait_for_stdin_to_close():
        sys.stdin.buffer.read()
        loop.call_soon_threadsafe(loop.stop)

    threading.Thread(target=wait_for_stdin_to_close, daemon=True).start()
    loop.call_later(args.lifetime, loop.stop)
    loop.run_forever()
    server.close()


main()
