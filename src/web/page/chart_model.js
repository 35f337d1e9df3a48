// The drawn chart's content, made from the API's JSON alone: where each time of
// the 638 six-minute columns falls, the sun and moon up-bars, the tide's highs
// and lows and its axis, the hour marks. Pure functions, tested in node; draw.js
// turns them into SVG.
//
// Column c (1..638) is labels[c - 1], activity[c] and tide[c - 1]; index i = c - 1
// runs from 16:00 standard time of the day before the date.

import { hours_text } from './format.js';

export const kColumns = 638;
export const kPlotPixels = 366;    // the activity's full height on the 480-line chart
const kStep = 6;                    // minutes per column

function minutes_of(text) {
  const m = /^(\d{1,2}):(\d{2})$/.exec(text);
  return m ? +m[1] * 60 + +m[2] : NaN;
}

// The clock minutes of each column counted from midnight starting the day before the
// date (day 0): a day is added where the clock goes back by more than 12 hours.
export function label_minutes(labels) {
  const out = [];
  let day = 0;
  let prev = -Infinity;
  for (const text of labels) {
    let m = minutes_of(text);
    if (m + day * 1440 < prev - 720) ++day;
    m += day * 1440;
    out.push(m);
    prev = m;
  }
  return out;
}

// Minutes the clock is ahead of standard time at each column (60 in daylight time).
export function daylight_minutes(minutes) {
  return minutes.map((m, i) => m - (960 + kStep * i));
}

// The fractional column index (0..637) of clock minutes `target` (counted as in
// label_minutes), or null outside the chart. Where the clock goes back an hour,
// the first of the two times is taken.
export function index_of_minutes(minutes, target) {
  for (let i = 0; i + 1 < minutes.length; ++i) {
    const a = minutes[i], b = minutes[i + 1];
    if (b - a === kStep && target >= a && target <= b) return i + (target - a) / kStep;
    if (b - a !== kStep && target >= a && target < a + kStep) return i + (target - a) / kStep;
  }
  const last = minutes.length - 1;
  return target === minutes[last] ? last : null;
}

// Column index of clock hours `hours` of events row `row` (0 the day before the date).
export function index_of_event(minutes, row, hours) {
  return index_of_minutes(minutes, row * 1440 + hours * 60);
}

// The instant (ms since 1970) of column index 0: 16:00 standard time of the day
// before `date_iso`, for a site `time_zone` hours west; `local_minutes(ms)` gives
// the site's clock minutes of an instant when its zone is known (a correction for
// zones of other than whole hours).
export function start_instant(date_iso, time_zone, first_minutes, local_minutes = null) {
  const [y, m, d] = date_iso.split('-').map(Number);
  let t = Date.UTC(y, m - 1, d - 1, 16) + time_zone * 3600e3;
  if (local_minutes) {
    const have = local_minutes(t);
    let delta = first_minutes - have;
    if (delta > 720) delta -= 1440;
    if (delta < -720) delta += 1440;
    t += delta * 60e3;
  }
  return t;
}

// The up-intervals of a body (sun or moon) over the chart, as column indexes, with
// the rise and set marks: [{from, to}], [{index, text, kind: 'rise'|'set', row}].
// A row with no rise starts up (the system writes 0), one with no set stays up (24);
// with neither, `all_day` says up or down.
export function up_bars(events, minutes, body) {
  const intervals = [];
  const marks = [];
  events.forEach((e, row) => {
    const rise_text = e[`${body}rise_text`], set_text = e[`${body}set_text`];
    const all_day = e[`${body === 'sun' ? 'sun' : 'moon'}_all_day`];
    const rise = rise_text == null ? null : e[`${body}rise`];
    const set = set_text == null ? null : e[`${body}set`];
    const spans = [];
    if (rise == null && set == null) {
      if (all_day === 'up') spans.push([0, 24]);
    } else if (rise == null) spans.push([0, set]);
    else if (set == null) spans.push([rise, 24]);
    else if (rise < set) spans.push([rise, set]);
    else spans.push([0, set], [rise, 24]);
    for (const [a, b] of spans) intervals.push([row * 1440 + a * 60, row * 1440 + b * 60]);
    if (rise != null) marks.push({ row, kind: 'rise', hours: rise, text: rise_text });
    if (set != null) marks.push({ row, kind: 'set', hours: set, text: set_text });
  });
  // Joined across midnights, then cut to the chart.
  intervals.sort((p, q) => p[0] - q[0]);
  const joined = [];
  for (const [a, b] of intervals) {
    const last = joined[joined.length - 1];
    if (last && a <= last[1] + 0.5) last[1] = Math.max(last[1], b);
    else joined.push([a, b]);
  }
  const first = minutes[0], end = minutes[minutes.length - 1];
  const bars = [];
  for (const [a, b] of joined) {
    const lo = Math.max(a, first), hi = Math.min(b, end);
    if (hi <= lo) continue;
    bars.push({ from: index_of_minutes(minutes, lo) ?? 0, to: index_of_minutes(minutes, hi) ?? minutes.length - 1 });
  }
  const placed = marks.map((k) => ({ ...k, index: index_of_event(minutes, k.row, k.hours) }))
    .filter((k) => k.index != null).sort((a, b) => a.index - b.index);
  return { bars, marks: placed };
}

// The highs and lows of a tide curve of 6-minute columns: each turn refined by the
// parabola through it and its neighbours. [{index, height, kind: 'high'|'low'}]
export function curve_turns(tide) {
  const out = [];
  for (let i = 1; i + 1 < tide.length; ++i) {
    const a = tide[i - 1], b = tide[i], c = tide[i + 1];
    const high = b >= a && b > c, low = b <= a && b < c;
    if (!high && !low) continue;
    const denom = a - 2 * b + c;
    const shift = denom === 0 ? 0 : Math.max(-0.5, Math.min(0.5, (a - c) / (2 * denom)));
    out.push({ index: i + shift, height: b - ((a - c) * shift) / 4, kind: high ? 'high' : 'low' });
  }
  return out;
}

// The highs and lows to show: from the API's tide tables (`what=tides` of the
// chart's days: each extreme with its clock time, instant and height) where they
// were given, each placed by its instant (`t0_ms` the first column's); else the
// turns of the chart's tide curve, in the curve's `curve_units`.
export function tide_turns(json, minutes, { tables = null, t0_ms = null, curve_units = 'ft' } = {}) {
  if (Array.isArray(tables) && tables.length && t0_ms != null) {
    const turns = [];
    for (const day of tables) {
      for (const e of day.tides?.extremes ?? []) {
        const index = (Date.parse(e.at) - t0_ms) / 360e3;
        if (!(index >= 0 && index <= minutes.length - 1)) continue;
        turns.push({ index, height: e.height, kind: e.type, text: e.time, date: day.date, zone: e.zone });
      }
    }
    return { units: tables[0].tides?.units ?? curve_units, from_table: true, turns };
  }
  if (!Array.isArray(json.tide)) return { units: curve_units, from_table: false, turns: [] };
  return {
    units: curve_units,
    from_table: false,
    turns: curve_turns(json.tide).map((t) => ({ ...t, text: hours_text(minutes_at(minutes, t.index) / 60) })),
  };
}

// Clock minutes at a fractional column index.
export function minutes_at(minutes, index) {
  const i = Math.max(0, Math.min(minutes.length - 1, Math.floor(index)));
  return minutes[i] + (index - i) * kStep;
}

// An axis fitted to [lo, hi]: about `count` round steps (1, 2 or 5 times a power of ten).
export function nice_axis(lo, hi, count = 4) {
  if (!(hi > lo)) { lo -= 0.5; hi += 0.5; }
  const raw = (hi - lo) / count;
  const power = 10 ** Math.floor(Math.log10(raw));
  const step = [1, 2, 5, 10].map((k) => k * power).find((s) => s >= raw);
  const from = Math.floor(lo / step) * step, to = Math.ceil(hi / step) * step;
  const ticks = [];
  for (let v = from; v <= to + step / 2; v += step) ticks.push(Math.round(v / step) * step);
  return { from, to, step, ticks };
}

// The hour marks: every `step` hours (the smallest of 1, 2, 3, 6, 12 whose marks are
// at least `min_gap` columns apart), as [{index, minutes}].
export function hour_marks(minutes, min_gap_columns) {
  const step = [1, 2, 3, 6, 12, 24].find((h) => h * 10 >= min_gap_columns) ?? 24;
  const out = [];
  const first = Math.ceil(minutes[0] / 60), last = Math.floor(minutes[minutes.length - 1] / 60);
  for (let h = first; h <= last; ++h) {
    if (h % 24 === 0 || h % step !== 0) continue;   // midnights are drawn as day lines
    const index = index_of_minutes(minutes, h * 60);
    if (index != null) out.push({ index, minutes: h * 60 });
  }
  return out;
}

// Midnights within the chart: [{index, row}] (row: the events row of the day that starts).
export function midnights(minutes) {
  const out = [];
  for (let row = 1; row <= 3; ++row) {
    const index = index_of_minutes(minutes, row * 1440);
    if (index != null) out.push({ index, row });
  }
  return out;
}

// The column (1..638) the cursor starts at: the instant `now_ms` where the chart
// holds it, else the highest activity of the date (events row 1).
export function start_column(minutes, activity, now_index) {
  if (now_index != null && now_index >= 0 && now_index <= kColumns - 1) return Math.round(now_index) + 1;
  let best = -1, at = 1;
  minutes.forEach((m, i) => {
    if (m >= 1440 && m < 2880 && activity[i + 1] > best) { best = activity[i + 1]; at = i + 1; }
  });
  return at;
}

// The cursor's column after a key, or null for a key it ignores: Left/Right a
// column, with Ctrl an hour; PageUp/PageDown a day later or earlier; Home/End
// the chart's first and last column.
export function drawn_column_after_key(c, key, ctrl) {
  const clamp = (v) => Math.max(1, Math.min(kColumns, v));
  switch (key) {
    case 'ArrowLeft': return clamp(c - (ctrl ? 10 : 1));
    case 'ArrowRight': return clamp(c + (ctrl ? 10 : 1));
    case 'ArrowDown': return clamp(c - (ctrl ? 10 : 1));
    case 'ArrowUp': return clamp(c + (ctrl ? 10 : 1));
    case 'PageUp': return clamp(c + 240);
    case 'PageDown': return clamp(c - 240);
    case 'Home': return 1;
    case 'End': return kColumns;
    default: return null;
  }
}

// The tide at column c and whether it is rising there: {height, rising}.
export function tide_at(tide, c) {
  if (!Array.isArray(tide) || !(c >= 1 && c <= tide.length)) return null;
  const i = c - 1;
  const next = tide[Math.min(i + 1, tide.length - 1)], prev = tide[Math.max(i - 1, 0)];
  return { height: tide[i], rising: next - prev > 0 };
}

// The activity at column c in percent of the chart's full height.
export function activity_percent(activity, c) {
  return Math.round((100 * Math.trunc(activity[c])) / kPlotPixels);
}
