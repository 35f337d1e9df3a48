// The chart's time cursor: a column 1..638 of the 640-pixel-wide picture, drawn as
// the program's XOR line from the yellow rule down to the curve's base line.

export const kChartWidth = 640;
export const kLastColumn = 638;   // where the cursor starts; no time is shown there

// Vertical geometry of the three screen kinds (pixels from the top).
const kGeometry = {
  0: { height: 200, rule_y: 33, plot_bottom: 177, plot_height: 153 },
  1: { height: 350, rule_y: 71, plot_bottom: 316, plot_height: 244 },
  2: { height: 480, rule_y: 79, plot_bottom: 446, plot_height: 366 },
};

export function geometry(kind) {
  return kGeometry[kind] ?? kGeometry[2];
}

// The column under a point `x_px` pixels from the left of a picture shown `width_px` wide.
export function column_at(x_px, width_px) {
  const c = Math.floor((x_px * kChartWidth) / width_px);
  return Math.min(Math.max(c, 1), kLastColumn);
}

// The column after a key, or null for a key the cursor ignores. Keys hold it within
// 1..638; Ctrl moves an hour (10 columns) and only when a whole hour fits, as in the program.
export function column_after_key(c, key, ctrl) {
  if (key === 'ArrowLeft') return ctrl ? (c > 11 ? c - 10 : c) : (c > 1 ? c - 1 : c);
  if (key === 'ArrowRight') return ctrl ? (c < 628 ? c + 10 : c) : (c < kLastColumn ? c + 1 : c);
  return null;
}

// What the readout says for column c: its clock time and the curve's height there
// (percent of the plot's full height), or null where no time is shown.
export function reading(c, labels, activity, kind) {
  if (!(c > 0 && c < kLastColumn) || !labels || !activity) return null;
  const time = labels[c - 1];
  const level = Math.round((100 * Math.trunc(activity[c])) / geometry(kind).plot_height);
  return { time, level };
}

// Places the cursor line and the dot on the curve over the shown picture (in percent,
// so they follow the picture's scaling).
export function place_cursor(line, dot, c, activity, kind) {
  const g = geometry(kind);
  const pct_x = (v) => `${(100 * v) / kChartWidth}%`;
  const pct_y = (v) => `${(100 * v) / g.height}%`;
  line.style.left = pct_x(c);
  line.style.width = pct_x(1);
  line.style.top = pct_y(g.rule_y);
  line.style.height = pct_y(g.plot_bottom - g.rule_y + 1);
  line.hidden = false;
  if (activity && c > 0 && c < kLastColumn) {
    dot.style.left = pct_x(c + 0.5);
    dot.style.top = pct_y(g.plot_bottom - Math.trunc(activity[c]) + 0.5);
    dot.hidden = false;
  } else {
    dot.hidden = true;
  }
}
