#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Gli sviluppatori di Smistanumi
# SPDX-License-Identifier: GPL-3.0-or-later
"""Serves the site with nginx and Apache as the hosting guide configures them.

Usage: tests/web/hosting_servers.py SITE_FOLDER

Takes the nginx and Apache configurations, and the security policy, from
docs/hosting.md itself, so that what the guide shows is what is tried: each server,
Debian's own, runs on a port of 127.0.0.1 with a configuration of its own around
the guide's, serving the folder. A client then checks what each sends: the program
as its .br where brotli is asked for, as its .gz where gzip alone is, whole where
neither is, each as application/wasm with Vary: Accept-Encoding; every answer with
Cache-Control: no-cache and the guide's security policy; the manifest as
application/manifest+json; and the page at the site's root. Last, the game starts
in Chromium from each server and a drop by a key is judged, under that policy, with
no error in the console.
"""

import argparse
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browsers  # noqa: E402
import play_in_browser as player  # noqa: E402
from browsers import Failure  # noqa: E402

GUIDE = os.path.join(player.SOURCE, "docs", "hosting.md")
ROOT_IN_GUIDE = "/var/www/smistanumi"


def from_guide():
    """The guide's nginx block, its Apache block and its security policy."""
    with open(GUIDE, encoding="utf-8") as file:
        text = file.read()
    blocks = dict(re.findall(r"^```(nginx|apache)\n(.*?)^```", text, re.M | re.S))
    policy = re.search(r"^Content-Security-Policy: (.*)$", text, re.M)
    if set(blocks) != {"nginx", "apache"} or not policy or ROOT_IN_GUIDE not in blocks["nginx"]:
        raise Failure(f"{GUIDE} shows no nginx block with its root, Apache block or policy")
    return blocks["nginx"], blocks["apache"], policy[1]


def wait_for_port(port, process, what, log):
    deadline = time.monotonic() + browsers.STEP_TIMEOUT
    while True:
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", port)) == 0:
                return
        if process.poll() is not None or time.monotonic() > deadline:
            raise Failure(f"{what} did not start: {open(log).read() if os.path.exists(log) else ''}")
        time.sleep(0.1)


def nginx(site, folder, block):
    port = browsers.free_port()
    for temp in ("body", "proxy", "fastcgi", "uwsgi", "scgi"):
        os.makedirs(os.path.join(folder, temp))
    config = os.path.join(folder, "nginx.conf")
    with open(config, "w") as file:
        file.write(f"""
{'user root;' if os.geteuid() == 0 else ''}
daemon off;
worker_processes 1;
pid {folder}/nginx.pid;
error_log {folder}/error.log;
include /etc/nginx/modules-enabled/*.conf;
events {{ }}
http {{
    access_log off;
    client_body_temp_path {folder}/body;
    proxy_temp_path {folder}/proxy;
    fastcgi_temp_path {folder}/fastcgi;
    uwsgi_temp_path {folder}/uwsgi;
    scgi_temp_path {folder}/scgi;
    server {{
        listen 127.0.0.1:{port};
{block.replace(ROOT_IN_GUIDE, site)}
    }}
}}
""")
    # Debian's prefix, where its modules' configurations find the modules.
    process = subprocess.Popen(["nginx", "-p", "/usr/share/nginx", "-c", config,
                                "-e", f"{folder}/error.log"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    wait_for_port(port, process, "nginx", f"{folder}/error.log")
    return process, port


def apache(site, folder, block):
    port = browsers.free_port()
    modules = "/usr/lib/apache2/modules"
    loaded = "".join(f"LoadModule {name}_module {modules}/mod_{name}.so\n" for name in (
        "mpm_event", "authz_core", "mime", "dir", "rewrite", "headers", "setenvif",
        "deflate", "filter"))
    user = "User www-data\nGroup www-data\n" if os.geteuid() == 0 else ""
    config = os.path.join(folder, "apache.conf")
    with open(config, "w") as file:
        file.write(f"""{loaded}
{user}ServerRoot {folder}
ServerName localhost
PidFile {folder}/apache.pid
ErrorLog {folder}/error.log
Listen 127.0.0.1:{port}
Include /etc/apache2/mods-available/mime.conf
Include /etc/apache2/mods-available/deflate.conf
DocumentRoot {site}
DirectoryIndex index.html
<Directory {site}>
    Require all granted
{block}
</Directory>
""")
    process = subprocess.Popen(["apache2", "-f", config, "-DFOREGROUND"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
    wait_for_port(port, process, "Apache", f"{folder}/error.log")
    return process, port


def fetch(port, path, encodings):
    request = urllib.request.Request(f"http://127.0.0.1:{port}/{path}",
                                     headers={"Accept-Encoding": encodings})
    with urllib.request.urlopen(request, timeout=browsers.STEP_TIMEOUT) as answer:
        return answer.headers, answer.read()


def check_answers(server, port, site, policy):
    """What the server sends for the program, the manifest and the page."""
    program = os.path.join(site, "smistanumi.wasm")
    for asked, encoding, copy in (("br, gzip", "br", program + ".br"),
                                  ("gzip", "gzip", program + ".gz"),
                                  ("identity", None, program)):
        headers, body = fetch(port, "smistanumi.wasm", asked)
        with open(copy, "rb") as file:
            expected = file.read()
        problems = [what for what, wrong in (
            (f"Content-Encoding {headers.get('Content-Encoding')}",
             headers.get("Content-Encoding") != encoding),
            (f"Content-Type {headers.get('Content-Type')}",
             headers.get_content_type() != "application/wasm"),
            (f"Vary {headers.get('Vary')}",
             "accept-encoding" not in (headers.get("Vary") or "").lower()),
            (f"Cache-Control {headers.get('Cache-Control')}",
             headers.get("Cache-Control") != "no-cache"),
            ("another security policy than the guide's",
             headers.get("Content-Security-Policy") != policy),
            (f"{len(body)} bytes, not the {os.path.basename(copy)}'s {len(expected)}",
             body != expected)) if wrong]
        if problems:
            raise Failure(f"{server} answers smistanumi.wasm asked with {asked!r}: "
                          + "; ".join(problems))
    headers, _ = fetch(port, "manifest.webmanifest", "identity")
    if headers.get_content_type() != "application/manifest+json":
        raise Failure(f"{server} sends the manifest as {headers.get('Content-Type')}")
    headers, body = fetch(port, "", "identity")
    if b"<title>Smistanumi" not in body or headers.get("Content-Security-Policy") != policy:
        raise Failure(f"{server} does not send the page, with its policy, at the site's root")
    print(f"{server}: the program as its .br, .gz or whole as asked, as application/wasm, "
          "with Vary, no-cache and the guide's policy; the manifest as "
          "application/manifest+json")


def play(server, port):
    """The game starts in Chromium from the server, and a drop by a key is judged."""
    browser = browsers.launch("chromium")
    try:
        browser.navigate(f"http://127.0.0.1:{port}/")
        game = player.Game(browser)
        game.start("Anna")
        right, score = game.judge(lambda: browser.key("ArrowLeft"), 0, "key Left")
        if browser.errors:
            raise Failure(f"from {server}, errors in the console:\n  " + "\n  ".join(browser.errors))
        print(f"{server}: the game starts in Chromium and a drop is judged, "
              f"{'right' if right else 'wrong'}, under the policy, with no error")
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("site")
    site = os.path.realpath(parser.parse_args().site)
    folder = tempfile.mkdtemp(prefix="smistanumi-hosting-")
    # Apache's workers read the site as www-data.
    os.chmod(folder, 0o755)
    servers = []
    try:
        nginx_block, apache_block, policy = from_guide()
        for name, start, block in (("nginx", nginx, nginx_block), ("Apache", apache, apache_block)):
            own = os.path.join(folder, name)
            os.makedirs(own)
            process, port = start(site, own, block)
            servers.append(process)
            check_answers(name, port, site, policy)
            play(name, port)
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        for process in servers:
            process.terminate()
            process.wait(10)
        shutil.rmtree(folder, ignore_errors=True)
    print("PASSED: nginx and Apache serve the site as the hosting guide says")
    return 0


if __name__ == "__main__":
    sys.exit(main())
