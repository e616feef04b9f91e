# SPDX-License-Identifier: GPL-3.0-or-later
"""GNOME's playlist parser reads the playlists the program writes: every entry, in order, with the
same file and caption. Run with the system Python, which has the GObject bindings."""
import os
import subprocess
import sys
import tempfile
import urllib.parse

import gi

gi.require_version("TotemPlParser", "1.0")
from gi.repository import Gio, TotemPlParser  # noqa: E402


def read_with_totem(path):
    parser = TotemPlParser.Parser()
    entries = []
    parser.connect("entry-parsed", lambda _p, uri, meta: entries.append((uri, meta.get("title"))))
    result = parser.parse(Gio.File.new_for_path(path).get_uri(), False)
    if result != TotemPlParser.ParserResult.SUCCESS:
        raise AssertionError(f"{path}: parser result {result}")
    return entries


def path_of_uri(uri):
    # An absolute path the file held is handed on as it stands rather than as a URI.
    if uri.startswith("/"):
        return os.fsencode(uri)
    if not uri.startswith("file://"):
        raise AssertionError(f"not a file URI: {uri}")
    return urllib.parse.unquote_to_bytes(uri[len("file://"):])


def references(path):
    """The entry references of an M3U or PLS file as its lines hold them."""
    with open(path, "rb") as playlist:
        lines = playlist.read().decode("utf-8").splitlines()
    if path.endswith(".pls"):
        return [line.split("=", 1)[1] for line in lines if line.lower().startswith("file")]
    return [line for line in lines if line and not line.startswith("#")]


def main():
    exporter = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        printed = subprocess.run([exporter, folder], check=True, capture_output=True).stdout
        expected = []
        for line in printed.decode("utf-8").splitlines():
            hex_path, caption = line.split("\t", 1)
            expected.append((bytes.fromhex(hex_path), caption))
        for name in ("list.m3u8", "list.m3u", "list.pls", "list.xspf"):
            got = [(path_of_uri(uri), title) for uri, title in read_with_totem(f"{folder}/{name}")]
            if not name.endswith(".xspf"):
                # A reader that takes "#" for the start of a fragment must still find the file.
                cut = [ref for ref in references(f"{folder}/{name}") if "#" in ref]
                if cut:
                    failures.append(f"{name}: a fragment would cut {cut}")
            if got != expected:
                failures.append(f"{name}:\n  expected {expected}\n  got      {got}")
            else:
                print(f"{name}: {len(got)} entries read back identically")
    if failures:
        print("\n".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
