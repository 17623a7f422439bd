#!/usr/bin/python3
"""SMTP server for the delivery tests: aiosmtpd on 127.0.0.1 on a free port.

Prints "PORT <n>" once it listens, writes every accepted message into the output folder as
<n>.eml (the bytes as received) and <n>.json (envelope, login, TLS), logs the commands it is
given into commands.log (AUTH by its mechanism alone) and "(closed)" when a connection ends, and
stops when its standard input closes, so that it never outlives the test that started it.
"""
import argparse
import asyncio
import json
import logging
import os
import socket
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult


class Recorder:
    def __init__(self, folder, rejected_recipients, reject_data, stall_data, delay_data, drop_data):
        self.folder = folder
        self.rejected_recipients = set(rejected_recipients)
        self.reject_data = reject_data
        self.stall_data = stall_data
        self.delay_data = delay_data
        self.drop_data = drop_data
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.rejected_recipients:
            return '550 5.1.1 <%s>: mailbox unavailable' % address
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        if self.reject_data:
            return '554 5.7.1 Message refused by content filter'
        if self.stall_data:
            await asyncio.sleep(3600)
        if self.delay_data:
            await asyncio.sleep(self.delay_data)
        if self.drop_data:
            server.transport.close()
            return None
        self.count += 1
        base = os.path.join(self.folder, '%04d' % self.count)
        with open(base + '.eml', 'wb') as data:
            data.write(envelope.original_content)
        record = {
            'from': envelope.mail_from,
            'to': envelope.rcpt_tos,
            'login': getattr(session, 'velmora_login', ''),
            'tls': server.transport.get_extra_info('ssl_object') is not None,
        }
        # The record appears last and whole: a reader that sees it finds the message complete.
        with open(base + '.tmp', 'w') as envelope_file:
            json.dump(record, envelope_file)
        os.rename(base + '.tmp', base + '.json')
        return '250 OK'


class LoggingSMTP(SMTP):
    """Writes every command into commands.log as it arrives, refused or not."""

    def __init__(self, *args, log_path, pause_data, **kwargs):
        super().__init__(*args, **kwargs)
        self.log_path = log_path
        self.pause_data = pause_data

    def log_command(self, name, arg):
        with open(self.log_path, 'a', encoding='utf-8', errors='surrogateescape') as log_file:
            log_file.write(name + (' ' + arg if arg else '') + '\n')

    async def smtp_EHLO(self, arg):
        self.log_command('EHLO', arg)
        await super().smtp_EHLO(arg)

    async def smtp_HELO(self, arg):
        self.log_command('HELO', arg)
        await super().smtp_HELO(arg)

    async def smtp_AUTH(self, arg):
        # The initial response holds the credentials.
        self.log_command('AUTH', (arg or '').split(' ')[0])
        await super().smtp_AUTH(arg)

    async def smtp_MAIL(self, arg):
        self.log_command('MAIL', arg)
        await super().smtp_MAIL(arg)

    async def smtp_RCPT(self, arg):
        self.log_command('RCPT', arg)
        await super().smtp_RCPT(arg)

    async def smtp_DATA(self, arg):
        self.log_command('DATA', arg)
        if self.pause_data and self.envelope.rcpt_tos:
            # The data waits in the socket, as behind a slow link, once 354 has gone out.
            self.transport.pause_reading()
            asyncio.get_running_loop().call_later(self.pause_data, self.transport.resume_reading)
        await super().smtp_DATA(arg)

    async def smtp_QUIT(self, arg):
        self.log_command('QUIT', arg)
        await super().smtp_QUIT(arg)

    def connection_lost(self, error):
        self.log_command('(closed)', '')
        super().connection_lost(error)


def authenticator_for(user, password):
    def authenticate(server, session, envelope, mechanism, auth_data):
        if auth_data.login == user.encode() and auth_data.password == password.encode():
            session.velmora_login = user
            return AuthResult(success=True)
        # Only an unhandled failure makes aiosmtpd answer 535.
        return AuthResult(success=False, handled=False)
    return authenticate


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--out', required=True)
    parser.add_argument('--security', choices=['plain', 'starttls', 'tls'], default='plain')
    parser.add_argument('--cert')
    parser.add_argument('--key')
    parser.add_argument('--user')
    parser.add_argument('--password', default='')
    parser.add_argument('--reject-recipient', action='append', default=[])
    parser.add_argument('--reject-data', action='store_true')
    parser.add_argument('--stall-data', action='store_true')
    parser.add_argument('--delay-data', type=int, default=0)
    parser.add_argument('--drop-data', action='store_true')
    parser.add_argument('--pause-data', type=float, default=0)
    parser.add_argument('--size-limit', type=int)
    parser.add_argument('--smtputf8', action='store_true')
    args = parser.parse_args()
    # Failed handshakes and dropped sessions are what some tests are about: no tracebacks.
    logging.getLogger('mail.log').setLevel(logging.CRITICAL)

    context = None
    if args.security != 'plain':
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    handler = Recorder(args.out, args.reject_recipient, args.reject_data, args.stall_data, args.delay_data,
                       args.drop_data)
    # AUTH is offered on a plain connection only to a server that has a user; without one it
    # is not offered at all before TLS, as from a server without authentication.
    options = {'hostname': 'velmora-test', 'auth_require_tls': not args.user,
               'enable_SMTPUTF8': args.smtputf8,
               'log_path': os.path.join(args.out, 'commands.log'), 'pause_data': args.pause_data}
    if args.size_limit is not None:
        options['data_size_limit'] = args.size_limit
    if args.user:
        options['authenticator'] = authenticator_for(args.user, args.password)
    if args.security == 'starttls':
        options['tls_context'] = context

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(('127.0.0.1', 0))
    listener.listen(16)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        lambda: LoggingSMTP(handler, loop=loop, **options), sock=listener,
        ssl=context if args.security == 'tls' else None))

    def stop_at_end_of_input():
        if not sys.stdin.buffer.read1(1024):
            loop.stop()
    loop.add_reader(sys.stdin.fileno(), stop_at_end_of_input)

    print('PORT %d' % listener.getsockname()[1], flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == '__main__':
    main()
