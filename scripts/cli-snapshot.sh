#!/bin/sh
# Runs the companion's commands on the shipped history, on generated histories and on a few
# bad inputs, and writes what each printed (standard output, standard error, exit status) into
# OUTDIR, one file per command. Two trees compared: run it with each build, then diff -r.
#   scripts/cli-snapshot.sh CLI GENERATOR OUTDIR
# CLI: a tirelune-cli; GENERATOR: bench's tirelune-bench-generate (from build-bench).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$1
gen=$2
out=$3
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/tirelune-snapshot.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
export TZ=Europe/Paris
# A fixed clock would change the figures of "this year": the periods are asked with the data's
# own years, and no pick is made without a seed.
"$gen" "$work/gen-10000" 10000 --per-day 60 >/dev/null
"$gen" "$work/gen-wed-sat" 2000 --per-day 2 --wed-sat >/dev/null
cp "$root/data/loto" "$work/loto"
printf 'TIRAGES\r\n1976XXX;19760519;1;1;2;3;4;5;6;7\r\nnot a draw\r\n1976XXX;19760522;1;60;2;3;4;5;6;7\r\n1976XXX;19760526;1;01; 2;3;4;5;6;7;8\r\n' \
    >"$work/bad"
printf '' >"$work/empty"
mkdir "$work/folder"
printf '[GENERAL]\r\nSOURCE=%s\r\n' "$work/loto" >"$work/profile.ini"
printf 'date_de_tirage;1er_ou_2eme_tirage;boule_1;boule_2;boule_3;boule_4;boule_5;boule_6;boule_complementaire\n20081004;1;1;2;3;4;5;60;7\n' \
    >"$work/bad-boule.csv"
printf 'date_de_tirage;boule_1\n' >"$work/bad-header.csv"

n=0
run() {
    n=$((n + 1))
    name=$(printf '%03d' "$n")
    status=0
    (cd "$work" && "$cli" --profile "$work/profile.ini" "$@") >"$out/$name.out" 2>"$out/$name.err" || status=$?
    # The temporary folder's name changes from run to run.
    sed -i "s|$work|WORK|g" "$out/$name.out" "$out/$name.err"
    printf '%s\n%s\n' "$*" "$status" >"$out/$name.status"
}

for h in loto gen-10000 gen-wed-sat bad empty folder missing; do
    for c in stats draws summary numbers fairness pairs; do run --history "$h" "$c"; done
    run --history "$h" --ignore-last-two stats
    run --history "$h" check --grid 3,12,25,31,33,7
    run --history "$h" check --grid 3,12,25,31,33,7,44,45,46,47 --last-draws 100
    run --history "$h" odds --grid 4,7,16,34,36,38,45
    run --history "$h" pick prognostic --count 8 --seed 42
done
for p in "--last-draws 20" "--last-draws 0" "--last-draws 99999" "--last-years 3" "--last-years 100" \
    "--year 1990" "--year 2008" "--year 1975" "--year x" "--last-draws 5 --year 1990" "--last-draws"; do
    # shellcheck disable=SC2086
    for c in stats numbers fairness pairs; do run "$c" $p; done
    # shellcheck disable=SC2086
    run odds --grid 1,2,3,4,5,6 $p
done
run stats
run stats extra
run draws extra
run summary extra
run check
run check --grid 1,2,3,4,5
run check --grid 1,2,3,4,5,60
run check --grid 1,2,3,4,5,5
run check --grid 1,2,3,4,5,x
run check --grid 1,2,3,4,5,6 --last-draws x
run check --grid 1,2,3,4,5,6 --last-draws 0
run check --grid 1,2,3,4,5,6 extra
run check --grid
run odds
run odds --grid 1,2,3,4,5,6,7,8,9,10,11
run pick
run pick other --count 6
run pick flash
run pick flash --count 5
run pick flash --count 11
run pick flash --count 7 --seed 1
run pick flash --count 10 --seed 123456
run pick flash --count 6 --seed x
run pick flash --count 6 --seed 1 extra
run pick prognostic --count 6 --seed 7
run import
run import a b
run import missing.csv --output out
run import bad-boule.csv --output out
run import bad-header.csv --output out
run import /work/shared/data/operator/loto_1976_2008.csv --output imported
run --history imported stats
run download extra
run download --allow-rewrite extra
run download --allow-fewer --allow-rewrite --allow-fewer
run restore-previous extra
run --history missing restore-previous
run --help
run
run --unknown
run unknown
run --history
run --profile
