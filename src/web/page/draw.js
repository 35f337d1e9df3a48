// The drawn chart: SVG made for the box it is shown in, from the API's JSON (through
// chart_model.js). Every label is SVG text, placed where it overlaps no other label:
// it moves to another place it may take, or is left out, the shorter first.

import {
  activity_percent, hour_marks, index_of_event, kColumns, kPlotPixels, midnights, nice_axis, up_bars,
} from './chart_model.js';
import { clock_text, height_in, height_text, hour_text, weekday_short } from './format.js';

const kNs = 'http://www.w3.org/2000/svg';
const kRow = { days: 12, sun: 16, moon: 32, bar: 12, spare: 58, plot_top: 64, bottom_gap: 16 };
const kTidePad = 34;   // room above the highest high and below the lowest low for their labels

function node(name, attrs = {}, parent = null) {
  const e = document.createElementNS(kNs, name);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, String(v));
  if (parent) parent.append(e);
  return e;
}

// The chart's geometry for a box of width x height pixels.
export function chart_geometry(width, height, tide_range) {
  const left = 2, right = width - 2;
  const top = kRow.plot_top, bottom = height - kRow.bottom_gap;
  const x = (index) => left + (index / (kColumns - 1)) * (right - left);
  const y_activity = (v) => bottom - Math.min(1, Math.max(0, v) / kPlotPixels) * (bottom - top);
  let y_tide = null;
  if (tide_range) {
    const { from, to } = tide_range;
    const lo = top + kTidePad, hi = bottom - kTidePad;
    y_tide = (h) => lo + ((to - h) / (to - from)) * (hi - lo);
  }
  const index_at = (px) => ((px - left) / (right - left)) * (kColumns - 1);
  return { width, height, left, right, top, bottom, x, y_activity, y_tide, index_at };
}

function path_of(points) {
  return points.map(([px, py], k) => `${k ? 'L' : 'M'}${px.toFixed(1)},${py.toFixed(1)}`).join('');
}

// Places the labels, most important and longest first: each takes the first of its
// places that stays inside its bounds (the chart, or the plot) and overlaps no label
// placed before it nor any of the `obstacles` (the up-bars, the day lines' tops).
function place_labels(svg, labels, width, height, obstacles) {
  const placed = [...obstacles];
  const order = [...labels].sort((a, b) => b.priority - a.priority || b.text.length - a.text.length);
  const layer = node('g', { class: 'labels' }, svg);
  for (const l of order) {
    const t = node('text', { class: l.cls, ...(l.attrs ?? {}) }, layer);
    const lines = l.text.split('\n');
    if (lines.length === 1) t.textContent = l.text;
    let fit = null;
    for (const c of l.at) {
      t.setAttribute('x', c.x.toFixed(1));
      t.setAttribute('y', c.y.toFixed(1));
      t.setAttribute('text-anchor', c.anchor ?? 'middle');
      if (lines.length > 1) {
        t.replaceChildren(...lines.map((line, k) => {
          const s = node('tspan', { x: c.x.toFixed(1), dy: k === 0 ? (c.first_dy ?? 0) : '1.1em' });
          s.textContent = line;
          return s;
        }));
      }
      const b = t.getBBox();
      const box = { x0: b.x - 1, y0: b.y, x1: b.x + b.width + 1, y1: b.y + b.height };
      const [bx0, by0, bx1, by1] = l.bounds ?? [0, 0, width, height];
      if (box.x0 < bx0 || box.y0 < by0 || box.x1 > bx1 || box.y1 > by1) continue;
      if (placed.some((p) => box.x0 < p.x1 && p.x0 < box.x1 && box.y0 < p.y1 && p.y0 < box.y1)) continue;
      fit = box;
      break;
    }
    if (fit) placed.push(fit);
    else t.remove();
  }
}

// Draws the chart into `svg` for a box of width x height; returns its geometry.
// view: {json, minutes, hour12, units, tide_on, turns: [{index, height, kind, text}],
//        turn_units, curve_units (of json.tide), now_index}
export function draw_chart(svg, view) {
  const { json, minutes, hour12, units, width, height } = view;
  svg.replaceChildren();
  svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
  svg.setAttribute('width', String(width));
  svg.setAttribute('height', String(height));
  const tide = view.tide_on && Array.isArray(json.tide) ? json.tide.map((h) => height_in(h, view.curve_units ?? 'ft', units)) : null;
  const turns = tide ? view.turns.map((t) => ({ ...t, shown: height_in(t.height, view.turn_units, units) })) : [];
  let axis = null;
  if (tide) {
    const all = [...tide, ...turns.map((t) => t.shown)];
    axis = nice_axis(Math.min(...all), Math.max(...all), 3);
  }
  const g = chart_geometry(width, height, axis);
  const labels = [];
  const obstacles = [];
  const label = (text, cls, at, priority, attrs, bounds) => labels.push({ text, cls, at, priority, attrs, bounds });
  const in_plot = [g.left, g.top, g.right, g.bottom];
  const X = (i) => g.x(i);

  node('rect', { class: 'plot', x: g.left, y: g.top, width: g.right - g.left, height: g.bottom - g.top }, svg);

  // The date's best times and solunar periods.
  const p = json.periods;
  for (const s of p?.solunar ?? []) {
    const a = index_of_event(minutes, 1, s.start) ?? 0, b = index_of_event(minutes, 1, s.end) ?? kColumns - 1;
    const h = s.kind === 'major' ? 8 : 5;
    node('rect', { class: `solunar ${s.kind}`, x: X(a), y: g.bottom - h, width: Math.max(1, X(b) - X(a)), height: h,
                   'data-start': s.start_text, 'data-end': s.end_text }, svg);
  }
  for (const b of p?.best ?? []) {
    const a = index_of_event(minutes, 1, b.start) ?? 0, e = index_of_event(minutes, 1, b.end) ?? kColumns - 1;
    node('rect', { class: 'best', x: X(a), y: g.top, width: Math.max(1, X(e) - X(a)), height: g.bottom - g.top,
                   'data-start': b.start_text, 'data-end': b.end_text }, svg);
  }

  // Hour marks and midnights with the day names.
  const per_column = (g.right - g.left) / (kColumns - 1);
  for (const m of hour_marks(minutes, (hour12 ? 46 : 40) / per_column)) {
    node('line', { class: 'hour', x1: X(m.index), x2: X(m.index), y1: g.top, y2: g.bottom }, svg);
    label(hour_text(m.minutes, hour12), 'hour-label', [{ x: X(m.index), y: height - 4 }], 1);
  }
  const rows = json.events ?? [];
  label(weekday_short(rows[0].date) + ' ' + +rows[0].date.slice(8), 'day-label',
        [{ x: g.left + 2, y: kRow.days, anchor: 'start' }], 4);
  for (const m of midnights(minutes)) {
    node('line', { class: 'midnight', x1: X(m.index), x2: X(m.index), y1: 0, y2: g.bottom }, svg);
    obstacles.push({ x0: X(m.index) - 1, y0: 0, x1: X(m.index) + 1, y1: kRow.days + 2 });
    const day = rows[m.row]?.date;
    if (!day) continue;
    label(`${weekday_short(day)} ${+day.slice(8)}`, m.row === 1 ? 'day-label selected' : 'day-label',
          [{ x: X(m.index) + 3, y: kRow.days, anchor: 'start' }, { x: X(m.index) - 3, y: kRow.days, anchor: 'end' }], 5,
          { 'data-date': day });
  }

  // The sun's and moon's up-bars, with their rise and set times.
  for (const [body, top, priority] of [['sun', kRow.sun, 8], ['moon', kRow.moon, 7]]) {
    const { bars, marks } = up_bars(rows, minutes, body);
    for (const b of bars) {
      node('rect', { class: `up ${body}`, x: X(b.from), y: top, width: Math.max(1, X(b.to) - X(b.from)),
                     height: kRow.bar, rx: 2 }, svg);
      obstacles.push({ x0: X(b.from), y0: top, x1: X(b.to), y1: top + kRow.bar });
    }
    for (const k of marks) {
      const x = X(k.index), y = top + kRow.bar - 2;
      const outside = k.kind === 'rise' ? { x: x - 3, y, anchor: 'end' } : { x: x + 3, y, anchor: 'start' };
      const inside = k.kind === 'rise' ? { x: x + 3, y, anchor: 'start' } : { x: x - 3, y, anchor: 'end' };
      label(clock_text(k.text, hour12), `event-label ${body}`,
            [outside, { x, y: kRow.spare - 2 }], priority,
            { 'data-event': `${body}${k.kind}`, 'data-date': rows[k.row].date });
    }
  }

  // The activity curve.
  const act = json.activity ?? [];
  const pts = [];
  for (let c = 1; c <= kColumns; ++c) pts.push([X(c - 1), g.y_activity(act[c] ?? 0)]);
  node('path', { class: 'activity-fill', d: `${path_of(pts)}L${X(kColumns - 1)},${g.bottom}L${X(0)},${g.bottom}Z` }, svg);
  node('path', { class: 'activity', d: path_of(pts) }, svg);

  // The tide, its axis on the right and each high and low.
  if (tide) {
    for (const v of axis.ticks) {
      const y = g.y_tide(v);
      if (y < g.top || y > g.bottom) continue;
      node('line', { class: 'tide-grid', x1: g.left, x2: g.right, y1: y, y2: y }, svg);
      const digits = Math.max(0, -Math.floor(Math.log10(axis.step) + 1e-9));
      label(`${v.toFixed(digits).replace('-', '−')} ${units}`, 'tide-tick',
            [{ x: g.right - 2, y: y - 2, anchor: 'end' }, { x: g.right - 2, y: y + 11, anchor: 'end' }], 2,
            {}, in_plot);
    }
    node('path', { class: 'tide', d: path_of(tide.map((h, i) => [X(i), g.y_tide(h)])) }, svg);
    for (const t of turns) {
      const x = X(t.index), y = g.y_tide(t.shown);
      node('circle', { class: `turn ${t.kind}`, cx: x, cy: y, r: 3 }, svg);
      const text = `${clock_text(t.text, hour12)}\n${height_text(t.shown, units)}`;
      const above = { x, y: y - 18, first_dy: 0 }, below = { x, y: y + 13, first_dy: 0 };
      const sides = [{ x: x + 4, y: y - 18, anchor: 'start' }, { x: x - 4, y: y - 18, anchor: 'end' },
                     { x: x + 4, y: y + 13, anchor: 'start' }, { x: x - 4, y: y + 13, anchor: 'end' }];
      label(text, `turn-label ${t.kind}`, t.kind === 'high' ? [above, ...sides, below] : [below, ...sides, above], 9,
            { 'data-kind': t.kind, 'data-time': t.text, 'data-height': t.shown.toFixed(3),
              'data-column': Math.round(t.index) + 1 }, in_plot);
    }
  }

  // Now, on today's chart.
  if (view.now_index != null && view.now_index >= 0 && view.now_index <= kColumns - 1) {
    const x = X(view.now_index);
    node('line', { class: 'now', x1: x, x2: x, y1: g.top, y2: g.bottom }, svg);
    label('now', 'now-label', [{ x: x + 3, y: g.top + 11, anchor: 'start' }, { x: x - 3, y: g.top + 11, anchor: 'end' }], 6,
          {}, in_plot);
  }

  // The cursor: a line and a dot on the activity curve, moved by set_cursor.
  const cursor = node('g', { class: 'cursor', id: 'chart-cursor' }, svg);
  node('line', { class: 'cursor-line', y1: g.top, y2: g.bottom, x1: 0, x2: 0 }, cursor);
  node('circle', { class: 'cursor-dot', r: 4.5, cx: 0, cy: 0 }, cursor);
  if (tide) node('circle', { class: 'cursor-dot tide', r: 4, cx: 0, cy: 0 }, cursor);

  place_labels(svg, labels, width, height, obstacles);
  return { ...g, activity: act, tide };
}

// Moves the cursor of a drawn chart to column c (1..638).
export function set_cursor(svg, g, c) {
  const x = g.x(c - 1);
  const cursor = svg.querySelector('#chart-cursor');
  if (!cursor) return;
  const [line, dot, tide_dot] = cursor.children;
  line.setAttribute('x1', x.toFixed(1));
  line.setAttribute('x2', x.toFixed(1));
  dot.setAttribute('cx', x.toFixed(1));
  dot.setAttribute('cy', g.y_activity(g.activity[c] ?? 0).toFixed(1));
  if (tide_dot && g.tide) {
    tide_dot.setAttribute('cx', x.toFixed(1));
    tide_dot.setAttribute('cy', g.y_tide(g.tide[c - 1]).toFixed(1));
  }
}

export { activity_percent };
