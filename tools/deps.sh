#!/usr/bin/env bash
# Prints which top-level source folder includes which ("app -> astro ...")
# and the folders' layer order, and fails when the includes form a circle.
# Every include counts. Run from anywhere in the project.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - <<'PY'
import os, re, sys
folders = [d for d in sorted(os.listdir('.'))
           if os.path.isdir(d) and not d.startswith(('.', 'build'))
           and d not in ('tests', 'tools', 'dataSk', 'docs', 'packaging')]
include = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)
edges = {f: set() for f in folders}
for top in folders:
    for root, _, files in os.walk(top):
        for name in files:
            if not name.endswith(('.cpp', '.h')):
                continue
            text = open(os.path.join(root, name), errors='replace').read()
            for dst in include.findall(text):
                if dst != top and dst in edges:
                    edges[top].add(dst)
for f in folders:
    if edges[f] or any(f in e for e in edges.values()):
        print(f'{f} -> {" ".join(sorted(edges[f])) or "(nothing)"}')
# Layer order by repeatedly taking the folders that include no remaining one.
left, order = set(f for f in folders if edges[f] or any(f in e for e in edges.values())), []
while left:
    bottom = sorted(f for f in left if not (edges[f] & left))
    if not bottom:
        # Peel off the folders above the circle too, then name what is left.
        while True:
            top = [f for f in left if not any(f in edges[g] for g in left)]
            if not top:
                break
            left -= set(top)
        print('circle among: ' + ' '.join(sorted(left)), file=sys.stderr)
        sys.exit(1)
    order.append(' '.join(bottom))
    left -= set(bottom)
print('layers, lowest first: ' + ' < '.join(order))
PY
