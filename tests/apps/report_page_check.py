"""The report page's own script in a real browser: a click on a header sorts the table
(a second click the other way) and the search field keeps the rows holding every word.

    report_page_check.py QELHOST CHROMIUM WORK_FOLDER
"""
import os
import re
import shutil
import subprocess
import sys

qelhost, chromium, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
env = dict(os.environ, QEL_SETTINGS_DIR=os.path.join(work, "settings"))
subprocess.run([qelhost, "report", "--output", os.path.join(work, "out")], check=True, env=env,
               stdout=subprocess.DEVNULL)
page = open(os.path.join(work, "out", "index.html"), encoding="utf-8").read()
# Clicks and typing as a person's, then the rows still shown go into the title to be read.
probe = """<script>
var header = document.querySelectorAll('#annotations th')[2];
header.click(); header.click();
var q = document.getElementById('q');
q.value = 'datum TOP'; q.dispatchEvent(new Event('input'));
document.title = Array.prototype.filter.call(document.querySelectorAll('#annotations tbody tr'),
    function (r) { return r.style.display !== 'none'; })
  .map(function (r) { return r.cells[2].textContent; }).join('|') + ' / ' + document.getElementById('n').textContent;
</script></body>"""
# The probe is inline script too, which the page's own policy allows.
open(os.path.join(work, "out", "probe.html"), "w", encoding="utf-8").write(page.replace("</body>", probe))
dom = subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--dump-dom",
                      "file://" + os.path.join(work, "out", "probe.html")],
                     capture_output=True, text=True, timeout=120).stdout
title = re.search(r"<title>([^<]*)</title>", dom)
got = title.group(1) if title else "(no title)"
want = "Position 0.1|Flatness 0.05|Datum B|Datum A / 4 of 17"
print("report page:", got)
if got != want:
    print("expected:", want)
    sys.exit(1)
print("report page script: ok")
