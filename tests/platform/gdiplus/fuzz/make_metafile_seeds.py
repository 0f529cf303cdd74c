#!/usr/bin/env python3
# Writes the seed corpus of fuzz_metafile: the test scene in both formats, files using the other
# records the players read, and the scene with one record damaged in each way a file can be.
# Usage: make_metafile_seeds.py tests/platform/gdiplus/fuzz/corpus/fuzz_metafile
import struct, os, sys
out = sys.argv[1]
os.makedirs(out, exist_ok=True)
def u16(*v): return b''.join(struct.pack('<H', x & 0xFFFF) for x in v)
def u32(*v): return b''.join(struct.pack('<I', x & 0xFFFFFFFF) for x in v)
def f32(*v): return b''.join(struct.pack('<f', x) for x in v)
def wrec(fn, words, tail=b''):
    if len(tail) % 2: tail += b'\0'
    return u32(3 + len(words) + len(tail)//2) + u16(fn) + u16(*words) + tail
def wmf(recs, objects=8):
    body = b''.join(recs) + wrec(0, [])
    pl = u32(0x9AC6CDD7) + u16(0, 0, 0, 48, 48, 96) + u32(0)
    ck = 0
    for i in range(0, 20, 2): ck ^= struct.unpack('<H', pl[i:i+2])[0]
    pl += u16(ck)
    hd = u16(1, 9, 0x300) + u32((18 + len(body))//2) + u16(objects) + u32(64) + u16(0)
    return pl + hd + body
def erec(t, payload):
    while len(payload) % 4: payload += b'\0'
    return u32(t, 8 + len(payload)) + payload
def rect(l, t, r, b): return u32(l, t, r, b)
def emf(recs, handles=8):
    body = b''.join(recs) + erec(14, u32(0, 16, 20))
    h = u32(1, 88) + rect(0, 0, 47, 47) + rect(0, 0, 1270, 1270) + u32(0x464D4520, 0x10000)
    h += u32(88 + len(body), len(recs) + 2) + u16(handles, 0) + u32(0, 0, 0, 960, 960, 254, 254)
    return h + body
dibinfo = u32(40, 2, 2) + u16(1, 24) + u32(0, 16, 0, 0, 0, 0)
dibbits = bytes([255,0,0,255,255,255,0,0, 0,0,255,0,255,0,0,0])
def escene():
    r = [erec(39, u32(1,0,0xFF,0)), erec(37, u32(1)), erec(37, u32(0x80000008)), erec(43, rect(4,4,20,16)),
         erec(39, u32(2,0,0xFF0000,0)), erec(37, u32(2)), erec(86, rect(24,4,44,20)+u32(3)+u16(24,4,44,4,34,20)),
         erec(39, u32(3,0,0xC000,0)), erec(37, u32(3)), erec(42, rect(4,22,20,36)),
         erec(38, u32(4,0,3,0,0xFF00FF)), erec(37, u32(4)), erec(27, u32(4,42)), erec(54, u32(30,46)),
         erec(18, u32(1)), erec(82, u32(5, (-12)&0xFFFFFFFF, 0,0,0,400,0,0) + b'\0'*64), erec(37, u32(5)),
         erec(84, rect(24,24,40,38)+u32(1)+f32(1,1)+u32(24,24,2,76,0)+rect(0,0,0,0)+u32(0)+'Hi'.encode('utf-16-le')),
         erec(81, rect(38,38,46,46)+u32(38,38,0,0,2,2,80,40,120,16,0,0xCC0020,8,8)+dibinfo+dibbits)]
    return r
def wscene():
    return [wrec(0x02FC,[0,0xFF,0,0]), wrec(0x012D,[0]), wrec(0x02FA,[5,0,0,0,0]), wrec(0x012D,[1]), wrec(0x041B,[16,20,4,4]),
            wrec(0x02FC,[0,0,0xFF,0]), wrec(0x012D,[2]), wrec(0x0324,[3,24,4,44,4,34,20]),
            wrec(0x02FC,[0,0xC000,0,0]), wrec(0x012D,[3]), wrec(0x0418,[36,20,22,4]),
            wrec(0x02FA,[0,3,0,0xFF,0xFF]), wrec(0x012D,[4]), wrec(0x0214,[42,4]), wrec(0x0213,[46,30]),
            wrec(0x0102,[1]), wrec(0x02FB,[0xFFF4,0,0,0,400,0,0,0,0], b'\0'*32), wrec(0x012D,[5]), wrec(0x0A32,[24,24,2,0], b'Hi'),
            wrec(0x0F43,[0x20,0xCC,0,2,2,0,0,8,8,38,38], dibinfo+dibbits)]
def put(name, data): open(os.path.join(out, name), 'wb').write(data)
put('emf_scene', emf(escene()))
put('wmf_scene', wmf(wscene()))
# The rest of the records the players read, in one file each.
put('emf_paths_clips_transforms', emf([
    erec(33, b''), erec(17, u32(8)), erec(9, u32(100,100)), erec(11, u32(48,48)), erec(10, u32(0,0)), erec(12, u32(0,0)),
    erec(35, f32(1,0.2,-0.2,1,2,1)), erec(36, f32(0.9,0,0,0.9,0,0)+u32(2)), erec(30, rect(5,5,90,90)), erec(29, rect(40,40,50,50)),
    erec(39, u32(1,2,0xFF,3)), erec(37, u32(1)), erec(95, u32(2,0,0,0,0, 0x12200, 4, 0, 0x00FF00, 0, 0)), erec(37, u32(2)),
    erec(59, b''), erec(27, u32(10,10)), erec(54, u32(80,10)), erec(55, rect(10,10,90,90)+u32(80,50,10,50)), erec(61, b''), erec(60, b''),
    erec(63, rect(0,0,100,100)), erec(44, rect(10,60,40,90)+u32(8,8)), erec(45, rect(50,50,90,90)+u32(90,70,50,70)),
    erec(46, rect(50,10,90,40)+u32(90,20,50,20)), erec(47, rect(10,10,40,40)+u32(40,25,25,10)), erec(57, u32(2)),
    erec(91, rect(0,0,100,100)+u32(2,6)+u32(3,3)+u16(0,0,20,0,10,20,50,50,70,50,60,70)),
    erec(90, rect(0,0,100,100)+u32(1,3)+u32(3)+u16(0,90,50,99,99,90)),
    erec(88, rect(0,0,100,100)+u32(3)+u16(20,30,40,50,60,20)), erec(85, rect(0,0,100,100)+u32(4)+u16(0,0,30,60,60,0,90,90)),
    erec(59, b''), erec(43, rect(20,20,60,60)), erec(60, b''), erec(67, u32(1)),
    erec(75, u32(48, 1) + u32(32, 1, 1, 16) + rect(0,0,50,50) + rect(10,10,40,40)), erec(42, rect(0,0,100,100)),
    erec(75, u32(0, 5)), erec(34, u32(0xFFFFFFFF)), erec(17, u32(2)), erec(43, rect(0,0,200,-200)),
    erec(83, rect(0,0,0,0)+u32(1)+f32(1,1)+u32(10,10,3,76,4)+rect(0,0,30,30)+u32(80)+b'abc\0'+u32(5,6,7)),
    erec(76, rect(0,0,0,0)+u32(0,0,10,10,0xF00021,0,0)+f32(1,0,0,1,0,0)+u32(0,0,0,0,0,0)),
    erec(94, u32(6,0,32,40,72,16)+dibinfo+dibbits), erec(37, u32(6)), erec(43, rect(60,60,90,90)),
    erec(40, u32(6)), erec(49, u32(7, 0x300, 0)), erec(37, u32(0x80000005))]))
put('wmf_paths_clips_transforms', wmf([
    wrec(0x001E,[]), wrec(0x0103,[8]), wrec(0x020C,[100,100]), wrec(0x020B,[0,0]), wrec(0x0416,[90,90,5,5]), wrec(0x0415,[50,50,40,40]),
    wrec(0x02FC,[2,0xFF,0,3]), wrec(0x012D,[0]), wrec(0x061C,[8,8,90,40,60,10]), wrec(0x0817,[70,50,70,90,90,90,50,50]),
    wrec(0x081A,[10,25,25,40,40,40,10,10]), wrec(0x0830,[20,50,20,90,40,90,10,50]),
    wrec(0x0538,[2,3,3,0,0,20,0,10,20,50,50,70,50,60,70]), wrec(0x0325,[3,0,90,50,99,99,90]),
    wrec(0x0521,[3], b'abc' + u16(10,10)), wrec(0x0A32,[20,20,3,6,0,0,30,30], b'xyz' + u16(5,6,7)),
    wrec(0x061D,[0x21,0xF0,10,10,0,0]), wrec(0x0142,[5,0], dibinfo+dibbits), wrec(0x012D,[1]), wrec(0x041B,[90,90,60,60]),
    wrec(0x01F0,[1]), wrec(0x00F7,[0x300,0]), wrec(0x0127,[0xFFFF]), wrec(0x0410,[2,1,2,1]), wrec(0x020F,[5,5]),
    wrec(0x0940,[0x20,0xCC,0,0,2,2,40,40], dibinfo+dibbits), wrec(0x0B41,[0x20,0xCC,2,2,0,0,8,8,20,20], dibinfo+dibbits)]))
# Fault-named seeds: the triangle record (6 of the enhanced scene, 7 of the other) damaged.
for kind, scene, build, poly, hdr, szoff in (('emf', escene, emf, 6, 88, 4), ('wmf', wscene, wmf, 7, 40, 0)):
    r = scene(); whole = build(r); keep = hdr + sum(len(x) for x in r[:poly]) + len(r[poly])//2
    put(kind + '_truncated_record', whole[:keep])
    for name, value in (('size_zero', 0), ('size_past_end', 0x7FFFFFF0)):
        r = scene(); rec = bytearray(r[poly]); rec[szoff:szoff+4] = u32(value); r[poly] = bytes(rec); put(kind + '_' + name, build(r))
    r = scene()
    if kind == 'emf':
        rec = bytearray(r[poly]); rec[24:28] = u32(0x7FFFFFFF); r[poly] = bytes(rec)
        r.append(erec(91, rect(0,0,1,1)+u32(0x3FFFFFFF, 0x7FFFFFFF)+u32(5)))
        r.append(erec(81, rect(0,0,1,1)+u32(0,0,0,0,2,2,80,40,120,0x7FFFFFFF,0,0xCC0020,8,8)+u32(40,0x7FFFFFFF,0x7FFFFFFF)+u16(1,24)+u32(0,0,0,0,0,0)))
        r.append(erec(84, rect(0,0,1,1)+u32(1)+f32(1,1)+u32(0,0,0x7FFFFFFF,76,0)+rect(0,0,0,0)+u32(0xFFFFFFF0)))
    else:
        r[poly] = wrec(0x0324, [0x7FFF, 24, 4, 44, 4, 34, 20])
        r.append(wrec(0x0538, [0xFFFF, 0xFFFF]))
        r.append(wrec(0x0A32, [0,0,0x7FFF,0]))
        r.append(wrec(0x0F43, [0x20,0xCC,0,2,2,0,0,8,8,0,0], u32(40, 0x7FFF, 0x7FFF) + u16(1, 32) + u32(0,0,0,0,0,0)))
    put(kind + '_huge_counts', build(r, 0xFFFF if kind == 'wmf' else 0xFFFF))
    r = scene()
    if kind == 'emf':
        r[poly-2] = erec(39, u32(60000,0,0xFF0000,0)); r[poly-1] = erec(37, u32(60000)); r.append(erec(40, u32(0xFFFFFFFF)))
        r.append(erec(37, u32(0x80000000 | 0x7FFFFFFF)))
    else:
        r[poly-1] = wrec(0x012D, [9999]); r.append(wrec(0x01F0, [0xFFFF]))
    put(kind + '_object_index_out_of_range', build(r))
