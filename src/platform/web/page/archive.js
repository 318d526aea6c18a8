// The player's files as one download: a ZIP archive whose entries are
// stored as they are (no compression: the files are small). readArchive
// takes such an archive back, and refuses anything else with a reason.
"use strict";

const KeldoranArchive = (() => {
  const crcTable = Array.from({length: 256}, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });

  function crc32(bytes) {
    let crc = 0xffffffff;
    for (const byte of bytes) crc = crcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  // files: [{name, bytes (Uint8Array)}], names in ASCII.
  function makeArchive(files) {
    const parts = [], directory = [];
    let offset = 0;
    for (const file of files) {
      const name = new TextEncoder().encode(file.name);
      const crc = crc32(file.bytes);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, 10, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, file.bytes.length, true);
      local.setUint32(22, file.bytes.length, true);
      local.setUint16(26, name.length, true);
      parts.push(new Uint8Array(local.buffer), name, file.bytes);
      const central = new DataView(new ArrayBuffer(46));
      central.setUint32(0, 0x02014b50, true);
      central.setUint16(4, 10, true);
      central.setUint16(6, 10, true);
      central.setUint32(16, crc, true);
      central.setUint32(20, file.bytes.length, true);
      central.setUint32(24, file.bytes.length, true);
      central.setUint16(28, name.length, true);
      central.setUint32(42, offset, true);
      directory.push(new Uint8Array(central.buffer), name);
      offset += 30 + name.length + file.bytes.length;
    }
    const directorySize = directory.reduce((sum, part) => sum + part.length, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, directorySize, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...directory, new Uint8Array(end.buffer)], {type: "application/zip"});
  }

  // The stored entries of an archive, in order: [{name, bytes}]; throws an
  // Error that says what is wrong with a damaged or compressed archive.
  function readArchive(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const files = [];
    let at = 0;
    while (at + 4 <= bytes.length && view.getUint32(at, true) === 0x04034b50) {
      if (at + 30 > bytes.length) throw new Error(`entry ${files.length + 1}: header cut short`);
      const flags = view.getUint16(at + 6, true), method = view.getUint16(at + 8, true);
      const size = view.getUint32(at + 18, true), nameLength = view.getUint16(at + 26, true);
      const extraLength = view.getUint16(at + 28, true);
      const start = at + 30 + nameLength + extraLength;
      const name = new TextDecoder().decode(bytes.subarray(at + 30, Math.min(at + 30 + nameLength, bytes.length)));
      if (method !== 0 || flags & 8) throw new Error(`${name}: compressed; only archives made by Export are read`);
      if (start + size > bytes.length) throw new Error(`${name}: cut short`);
      const content = bytes.slice(start, start + size);
      if (crc32(content) !== view.getUint32(at + 14, true)) throw new Error(`${name}: damaged (checksum)`);
      files.push({name, bytes: content});
      at = start + size;
    }
    if (files.length === 0) throw new Error("not an archive made by Export");
    return files;
  }

  return {makeArchive, readArchive};
})();
