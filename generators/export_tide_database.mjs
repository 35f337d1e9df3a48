// Build-time export of the tide stations of npm's @neaps/tide-database (the
// pinned package in data/npm) as a tab-separated table for gen_tide_database:
// every station the database accepts that is a tide station (its currents
// left out) and whose licence allows commercial use, read through the
// package's own interface. Nothing is checked here beyond the shape of the
// fields: gen_tide_database checks the values.
//
//   node export_tide_database.mjs <data/npm> <out.tsv>
//
// Fails (exit 1, a message naming the station) on a field the table can't
// carry; writes the output only when all is well.
import { writeFileSync, renameSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const COLUMNS = [
  "id", "name", "region", "country", "country_code", "latitude", "longitude", "timezone", "type",
  "chart_datum", "chart_datum_m", "msl_m", "source", "licence", "licence_url", "attribution",
  "reference", "height_type", "high_height", "low_height", "high_time_min", "low_time_min", "constituents",
];

function fail(message) {
  process.stderr.write(`export_tide_database: ${message}\n`);
  process.exit(1);
}

// A field as the table holds it: text without tabs or line ends, numbers as JavaScript prints them.
function field(station, name, value) {
  if (value === undefined || value === null) return "";
  const text = String(value);
  if (/[\t\r\n]/.test(text)) fail(`${station.id}: ${name} holds a tab or a line end`);
  return text;
}

function datum(station, key) {
  return key !== undefined && key in station.datums ? station.datums[key] : undefined;
}

// The constituents as NAME:amplitude_m:phase_deg, comma-separated.
function constituents(station) {
  if (station.type !== "reference") return "";
  return station.harmonic_constituents
    .map((c) => {
      if (/[:,]/.test(c.name)) fail(`${station.id}: constituent name ${c.name} holds ':' or ','`);
      return `${c.name}:${c.amplitude}:${c.phase}`;
    })
    .join(",");
}

function row(s) {
  const o = s.offsets;
  const values = [
    s.id, s.name, s.region, s.country, s.country_code, s.latitude, s.longitude, s.timezone, s.type,
    s.chart_datum, datum(s, s.chart_datum), datum(s, "MSL"), s.source.name, s.license.type, s.license.url,
    s.attribution, o?.reference, o?.height.type, o?.height.high, o?.height.low, o?.time.high, o?.time.low,
    constituents(s),
  ];
  return values.map((v, i) => field(s, COLUMNS[i], v)).join("\t");
}

async function main() {
  const [dir, out] = process.argv.slice(2);
  if (!dir || !out) fail("usage: node export_tide_database.mjs <data/npm> <out.tsv>");
  const require = createRequire(join(resolve(dir), "package.json"));
  let entry, pkg;
  try {
    entry = require.resolve("@neaps/tide-database");
    pkg = JSON.parse(readFileSync(require.resolve("@neaps/tide-database/package.json"), "utf8"));
  } catch (e) {
    fail(`no @neaps/tide-database under ${dir}/node_modules (scripts/install-deps installs it): ${e.message}`);
  }
  const db = await import(pathToFileURL(entry).href);
  const tides = db.stations.filter((s) => s.kind === "tide");
  const kept = tides.filter((s) => s.license.commercial_use === true);
  const keptIds = new Set(kept.map((s) => s.id));
  for (const s of kept)
    if (s.type === "subordinate" && !keptIds.has(s.offsets?.reference))
      fail(`${s.id}: its reference ${s.offsets?.reference} is not among the stations kept`);
  const lines = [
    `# Exported by generators/export_tide_database.mjs from ${pkg.name} ${pkg.version}.`,
    `# left-out-not-commercial\t${tides.length - kept.length}`,
    COLUMNS.join("\t"),
    ...kept.map(row),
  ];
  const tmp = `${out}.tmp`;
  writeFileSync(tmp, lines.join("\n") + "\n");
  renameSync(tmp, out);
}

main().catch((e) => fail(e.stack || String(e)));
