#!/usr/bin/env python3
"""A TCP proxy on 127.0.0.1 that holds every byte for a fixed time in each direction, so a
loopback benchmark sees the round trip of a long link.

    delay-proxy.py LISTEN-PORT TARGET-PORT DELAY-MS

Prints "ready" once it listens. Bytes keep their order; each direction buffers at most
MAX_QUEUED bytes (the link's capacity), so a fast sender waits as on a real link.
"""
import asyncio
import sys
import time

READ_SIZE = 256 * 1024
MAX_QUEUED = 64 * 1024 * 1024


async def carry(reader, writer, delay):
    queue = asyncio.Queue()
    queued = 0
    room = asyncio.Event()
    room.set()

    async def deliver():
        nonlocal queued
        while True:
            due, data = await queue.get()
            if data is None:
                break
            wait = due - time.monotonic()
            if wait > 0:
                await asyncio.sleep(wait)
            writer.write(data)
            await writer.drain()
            queued -= len(data)
            if queued < MAX_QUEUED:
                room.set()
        if writer.can_write_eof():
            writer.write_eof()

    sender = asyncio.ensure_future(deliver())
    try:
        while True:
            data = await reader.read(READ_SIZE)
            if not data:
                break
            queued += len(data)
            await queue.put((time.monotonic() + delay, data))
            if queued >= MAX_QUEUED:
                room.clear()
                await room.wait()
    except (ConnectionError, OSError):
        pass
    await queue.put((time.monotonic() + delay, None))
    try:
        await sender
    except (ConnectionError, OSError):
        pass


async def serve(listen_port, target_port, delay):
    async def handle(client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target_port)
        except OSError:
            client_writer.close()
            return
        await asyncio.gather(carry(client_reader, server_writer, delay),
                             carry(server_reader, client_writer, delay))
        for w in (client_writer, server_writer):
            w.close()

    server = await asyncio.start_server(handle, "127.0.0.1", listen_port)
    print("ready", flush=True)
    async with server:
        await server.serve_forever()


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: delay-proxy.py LISTEN-PORT TARGET-PORT DELAY-MS")
    asyncio.run(serve(int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]) / 1000.0))


if __name__ == "__main__":
    main()
