#!/usr/bin/env bash
# Seeded random input for vizura-batch; see tools/monkey.py for what it
# does and checks.
#   tools/monkey.sh BATCH [--seed N] [--scripts N] [--events N] [--max-width N] [--limit S]
exec python3 "$(dirname "$0")/monkey.py" "$@"
