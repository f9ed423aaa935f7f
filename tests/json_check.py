"""Reads every document that json_documents wrote with Python's json module, strictly: UTF-8
only, no duplicate member, no NaN or Infinity literal. Then checks what a reader in another
language must find in them: exact 64-bit integers, the strings for NaN and the infinities, the
stray-byte escapes, the references of a graph with cycles and the keys of polymorphic classes.
Usage: json_check.py DIRECTORY"""
import json
import pathlib
import sys


def no_duplicates(pairs):
    names = [name for name, _ in pairs]
    if len(names) != len(set(names)):
        raise ValueError(f"a member name repeats in {names}")
    return dict(pairs)


def refuse_constant(word):
    raise ValueError(f"{word} is no JSON number")


def read(path):
    text = path.read_bytes().decode("utf-8")  # strict: the archive writes UTF-8 only
    return json.loads(text, object_pairs_hook=no_duplicates, parse_constant=refuse_constant)


def members(value, name):
    """Every value of a member called `name`, anywhere in `value`."""
    if isinstance(value, dict):
        for key, inner in value.items():
            if key == name:
                yield inner
            yield from members(inner, name)
    elif isinstance(value, list):
        for inner in value:
            yield from members(inner, name)


def as_bytes(text):
    """The bytes that the archive's reader makes of `text`: U+DC80 to U+DCFF stand for the bytes
    0x80 to 0xFF that are not UTF-8, everything else is UTF-8."""
    out = bytearray()
    for ch in text:
        if 0xDC80 <= ord(ch) <= 0xDCFF:
            out.append(ord(ch) - 0xDC00)
        else:
            out += ch.encode("utf-8")
    return bytes(out)


def every_byte():
    data = bytes(range(256))
    for lead in range(0xC0, 0x100, 7):
        for following in range(0x70, 0xC8):
            data += bytes([lead, following])
    return data


def check_worked_example(doc):
    assert doc["$signature"] == "serialization::archive"
    drawing = doc["drawing"]
    assert drawing["serials"]["item"] == [9007199254740993, -1]
    assert drawing["scale"] == "Infinity"
    first = drawing["first"]
    assert first["$class_name"] == "circle"
    assert as_bytes(first["shape"]["label"]) == b"caf\xc3\xa9 \xff"
    assert first["radius"] == 0.1
    assert drawing["again"]["$object_id_reference"] == first["$object_id"]


def check_every_byte(doc):
    assert as_bytes(doc["bytes"]) == every_byte()


def check_numbers(doc):
    assert doc["int64_min"] == -2**63 and doc["int64_max"] == 2**63 - 1
    assert doc["uint64_max"] == 2**64 - 1
    assert doc["double_max"] == 1.7976931348623157e308 and doc["double_min"] == 5e-324
    assert doc["tenth"] == 0.1 and doc["negative_zero"] == 0
    assert doc["nan"] == "NaN" and doc["infinity"] == "-Infinity"


def check_rich_graph(doc):
    graph = doc["graph"]
    ids = set(members(graph, "$object_id"))
    references = set(members(graph, "$object_id_reference"))
    assert references and references <= ids, "every reference names an object written before"
    assert set(members(graph, "$class_name")), "the polymorphic objects carry their keys"


checks = {
    "worked_example": check_worked_example,
    "every_byte": check_every_byte,
    "numbers": check_numbers,
    "rich_graph": check_rich_graph,
}

failures = 0
paths = sorted(pathlib.Path(sys.argv[1]).glob("*.json"))
for path in paths:
    try:
        doc = read(path)
        stem = path.stem.replace("_compact", "").replace("_no_header", "")
        checks[stem](doc)
    except Exception as error:  # report every document, then fail
        failures += 1
        print(f"{path.name}: {type(error).__name__}: {error}")
print(f"json_check: {len(paths)} documents read, {failures} refused")
sys.exit(1 if failures or not paths else 0)
