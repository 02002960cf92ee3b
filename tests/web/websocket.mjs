// A WebSocket client (RFC 6455) for Firefox's WebDriver BiDi server: text messages in both
// directions, pings answered. Node 20's own client (--experimental-websocket) stops delivering
// messages after the 4,096th one a process receives, which a browser suite passes in about a
// hundred sessions.
import http from 'node:http';
import {randomBytes} from 'node:crypto';

export class WebSocketClient {
  // Connects to a ws:// URL; rejects when the server refuses the upgrade or does not answer.
  static connect(url, timeoutMs) {
    return new Promise((resolve, reject) => {
      const request = http.request(url.replace(/^ws:/, 'http:'), {
        headers: {
          'Connection': 'Upgrade', 'Upgrade': 'websocket', 'Sec-WebSocket-Version': '13',
          'Sec-WebSocket-Key': randomBytes(16).toString('base64'),
        },
        timeout: timeoutMs,
      });
      request.on('upgrade', (response, socket, head) => resolve(new WebSocketClient(socket, head)));
      request.on('response', (response) => {
        response.resume();
        reject(new Error(`${url} refused the WebSocket upgrade (${response.statusCode})`));
      });
      request.on('timeout', () => request.destroy(new Error(`no answer from ${url}`)));
      request.on('error', reject);
      request.end();
    });
  }

  constructor(socket, head) {
    this.socket = socket;
    this.buffer = head;
    this.fragments = [];
    // Called with each text message, and once when the connection has closed.
    this.onmessage = () => {};
    this.onclose = () => {};
    socket.setNoDelay(true);
    socket.on('data', (chunk) => {
      this.buffer = this.buffer.length === 0 ? chunk : Buffer.concat([this.buffer, chunk]);
      this.readFrames();
    });
    socket.on('close', () => this.onclose());
    socket.on('error', () => socket.destroy());
  }

  send(text) {
    this.write(0x1, Buffer.from(text, 'utf8'));
  }

  close() {
    if (!this.socket.destroyed) {
      this.write(0x8, Buffer.alloc(0));
      this.socket.end();
    }
  }

  // One frame from the client: final, masked, with the payload's length in 7, 16 or 64 bits.
  write(opcode, payload) {
    if (this.socket.destroyed) {
      return;
    }
    const length = payload.length;
    const lengthBytes = length < 126 ? 0 : length < 0x10000 ? 2 : 8;
    const header = Buffer.alloc(2 + lengthBytes + 4);
    header[0] = 0x80 | opcode;
    header[1] = 0x80 | (lengthBytes === 0 ? length : lengthBytes === 2 ? 126 : 127);
    if (lengthBytes === 2) header.writeUInt16BE(length, 2);
    if (lengthBytes === 8) header.writeBigUInt64BE(BigInt(length), 2);
    const mask = randomBytes(4);
    mask.copy(header, 2 + lengthBytes);
    const masked = Buffer.alloc(length);
    for (let index = 0; index < length; ++index) masked[index] = payload[index] ^ mask[index & 3];
    this.socket.write(Buffer.concat([header, masked]));
  }

  // The server's frames (never masked) as far as they have arrived.
  readFrames() {
    for (;;) {
      const buffer = this.buffer;
      if (buffer.length < 2) return;
      let length = buffer[1] & 0x7f;
      let offset = 2;
      if (length === 126) {
        if (buffer.length < 4) return;
        length = buffer.readUInt16BE(2);
        offset = 4;
      } else if (length === 127) {
        if (buffer.length < 10) return;
        length = Number(buffer.readBigUInt64BE(2));
        offset = 10;
      }
      if (buffer.length < offset + length) return;
      const final = (buffer[0] & 0x80) !== 0;
      const opcode = buffer[0] & 0x0f;
      const payload = buffer.subarray(offset, offset + length);
      this.buffer = buffer.subarray(offset + length);
      if (opcode === 0x9) {
        this.write(0xa, payload);
      } else if (opcode === 0x8) {
        this.close();
      } else if (opcode === 0x1 || opcode === 0x0) {
        this.fragments.push(Buffer.from(payload));
        if (final) {
          const message = Buffer.concat(this.fragments).toString('utf8');
          this.fragments = [];
          this.onmessage(message);
        }
      }
    }
  }
}
