// The page: wires the controls, the drawn chart (or the classic picture), the week
// and month views, the tables and the downloads to the state in the URL. Every
// change of place, view, screen kind or tide is a new history entry (a day's step
// replaces the entry); Back goes to the previous chart.
import {
  add_days, browser_zone, date_ranges, format_date, is_station, month_days, page_query_of, position_target,
  query_of, range_text, readable_target, state_from_query, target_of_result,
} from './state.js';
import { column_after_key, column_at, kLastColumn, place_cursor, reading } from './cursor.js';
import {
  activity_percent, drawn_column_after_key, kColumns, label_minutes, daylight_minutes, start_column, start_instant,
  tide_at, tide_turns, minutes_at,
} from './chart_model.js';
import { draw_chart, set_cursor } from './draw.js';
import {
  civil, clock_text, default_hour12, default_units, height_in, height_text, kMonths, long_date, percent_text,
  weekday_short, zone_abbreviation,
} from './format.js';
import { favourites, is_favourite, note_recent, recent, search_kept, target_key, toggle_favourite } from './places.js';
import { page_message } from './messages.js';
import { setup_search } from './search.js';

const $ = (id) => document.getElementById(id);
const el = {
  form: $('controls'), search: $('search'), suggestions: $('suggestions'), locate: $('locate'),
  date: $('date'), prev: $('prev-day'), next: $('next-day'), date_error: $('date-error'),
  kind: $('kind'), tide: $('tide'), classic: $('classic-toggle'), clock: $('clock'), units: $('units'),
  title: $('chart-title'), status: $('status'), zone: $('zone-note'), favourite: $('favourite'),
  day_view: $('day-view'), week_view: $('week-view'), month_view: $('month-view'),
  drawn: $('drawn'), svg: $('chart-svg'), slider: $('chart-slider'), summary: $('chart-summary'), legend: $('legend'),
  frame: $('chart-frame'), chart: $('chart'), cursor: $('cursor'), dot: $('cursor-dot'),
  readout: $('readout'), keys: $('chart-keys'),
  nearest: $('nearest'), nearest_link: $('nearest-link'), nearest_distance: $('nearest-distance'),
  nearest_label: $('nearest-label'),
  events_section: document.querySelector('section.events'), events: document.querySelector('#events tbody'),
  events_head: document.querySelector('#events thead'),
  periods_section: document.querySelector('section.periods'), periods: document.querySelector('#periods tbody'),
  turns_section: document.querySelector('section.turns'), turns: $('turns'),
  rating: $('rating'), week: $('week'), month: $('month'), month_caption: $('month-caption'),
  downloads: document.querySelector('section.downloads'), link_words: $('link-words'), link_ids: $('link-ids'),
  dl_png: $('dl-png'), dl_csv: $('dl-csv'), dl_json: $('dl-json'), dl_ics: $('dl-ics'), dl_print: $('dl-print'),
  printer: $('printer'), offline: $('offline'), favourites: $('favourites'), recent: $('recent'),
};

const kDay = 'events,labels,activity,periods';   // sections of a day's chart
const kWeekData = 'events,periods';             // of each day of the week view
const kKeepDays = 7;                             // days kept for use without signal
// The program's build, named by the server in the page: its charts and predictions
// asked under /v/<build>/ are the same answers, kept a year (a new build is a new
// name). A page without one (kept from an older program) asks the plain paths.
const kAnswers = (() => {
  const build = document.querySelector('meta[name="quillby-program"]')?.content ?? '';
  return /^[0-9a-f]{12}$/.test(build) ? `/v/${build}` : '';
})();
const answer_url = (url) => kAnswers + url;
const storage = (() => { try { return window.localStorage; } catch { return null; } })();

let today = null;        // {month, day, year} of the server's clock
let clock_skew_ms = 0;   // the server's clock less the browser's
let state = null;        // what is shown (see state.js)
let shown = 0;           // number of the latest show(), so late answers of older ones are dropped
let data = null;         // the day shown: json, minutes, geometry...
let column = kLastColumn;
let nearest_target = null;
let settings = read_settings();

// ---- settings: the clock and the units, remembered ----

function read_settings() {
  let clock = null, units = null;
  try { clock = storage?.getItem('quillby.clock'); units = storage?.getItem('quillby.units'); } catch { /* off */ }
  return {
    hour12: clock ? clock === '12' : default_hour12(),
    units: units === 'ft' || units === 'm' ? units : default_units(navigator.language),
  };
}

function save_setting(name, value) {
  try { storage?.setItem(name, value); } catch { /* storage off */ }
}

const clock = (text) => clock_text(text, settings.hour12);

// ---- what a state shows ----

const dashed = (s) => `${s.year}-${s.date}`;

function date_of(s) {
  const [month, day] = s.date.split('-').map(Number);
  return { month, day, year: +s.year };
}

function is_station_state(s) {
  return is_station(s);
}

function fill_fields(s) {
  el.date.value = dashed(s);
  el.kind.value = String(s.kind);
  el.tide.disabled = !is_station_state(s);
  el.tide.checked = is_station_state(s) && s.tide !== 'off';
  el.classic.checked = !!s.classic;
  el.kind.disabled = !s.classic;
  for (const v of ['day', 'week', 'month']) $(`view-${v}`).checked = s.view === v;
  set_error('');
}

function set_error(text) {
  el.date_error.textContent = text;
  el.date_error.hidden = text === '';
  el.date.setAttribute('aria-invalid', String(text !== ''));
}

function say(text, kind = 'info') {
  el.status.textContent = text;
  el.status.dataset.kind = kind;
}

function place_label(place, s) {
  if (place?.name) return place.list ? `${place.name}, ${place.list}` : place.name;
  if (s.target?.key === 'at') {
    const [lat, lon] = s.target.value.split(',').map(Number);
    const dm = (v, pos, neg) => `${Math.floor(Math.abs(v) / 100)}°${String(Math.abs(v) % 100).padStart(2, '0')}′${v < 0 ? neg : pos}`;
    return `My location, ${dm(lat, 'N', 'S')} ${dm(lon, 'W', 'E')}`;
  }
  return s.target?.value ?? '';
}

async function fetch_json(url) {
  let res;
  try {
    res = await fetch(url);
  } catch {
    throw Object.assign(new Error('offline'), { offline: true });
  }
  if (!res.ok) {
    let body = null;
    try { body = await res.json(); } catch { /* not JSON */ }
    if (res.status === 504 && body?.offline) throw Object.assign(new Error('offline'), { offline: true });
    throw Object.assign(new Error(body?.error ?? `${res.status} ${res.statusText}`),
                        { status: res.status, parameter: body?.parameter ?? null, server: body?.error ?? null });
  }
  return res.json();
}

function view_title(s, name) {
  const { month, year } = date_of(s);
  if (s.view === 'week') return `${name} · week from ${long_date(dashed(s))}`;
  if (s.view === 'month') return `${name} · ${kMonths[month - 1]} ${year}`;
  return `${name} · ${long_date(dashed(s))}`;
}

function set_heading(s, name) {
  el.title.textContent = view_title(s, name);
  document.title = `${view_title(s, name)} · Quillby`;
}

// Shows state s: the fields, the URL (a new history entry when `push`, the same
// entry when `replace`), then the view.
function show(s, { push = false, replace = false } = {}) {
  const moved = !state || page_query_of(state) !== page_query_of(s);
  state = s;
  fill_fields(s);
  const url = s.target ? `/?${page_query_of(s)}` : '/';
  if (push && moved) history.pushState(null, '', url);
  else if (replace || push) history.replaceState(null, '', url);
  if (!s.target) return;
  const n = ++shown;
  el.nearest.hidden = true;
  say('');
  for (const v of [el.day_view, el.week_view, el.month_view]) v.hidden = true;
  const run = s.view === 'week' ? show_week : s.view === 'month' ? show_month : show_day;
  run(s, n).catch((e) => show_failure(s, n, e)).finally(show_below);
}

// Your places, the settings and the credits come once the view is there, so that
// nothing the first screen shows moves down.
function show_below() {
  for (const part of ['section.places', 'section.settings', 'footer.credits']) document.querySelector(part).hidden = false;
}

// What the page says when a view could not be shown: the heading names what was
// asked, the status why nothing is shown.
function show_failure(s, n, e) {
  if (n !== shown) return;
  for (const part of [el.day_view, el.week_view, el.month_view, el.events_section, el.downloads, el.zone]) {
    part.hidden = true;
  }
  el.favourite.hidden = true;
  el.drawn.removeAttribute('aria-busy');
  // The place as it was asked: its name where the search gave it, else the link's words.
  const name = el.search.value || (s.target.key === 'at' ? place_label(null, s) : `${s.target.key} ${s.target.value}`);
  set_heading(s, name);
  if (e?.offline) {
    say(s.view === 'day'
      ? `Offline: ${long_date(dashed(s))} was not kept for use without signal. ${kept_note()}`
      : `Offline: this ${s.view} was not kept for use without signal. ${kept_note()}`, 'error');
  } else {
    say(page_message(e?.server ?? e?.message ?? String(e), e?.parameter), 'error');
  }
}

let kept_range = null;   // {first, last} of the days kept by the worker
function kept_note() {
  return kept_range ? `The days kept are ${kept_range.first} to ${kept_range.last}.` : '';
}

// ---- the day: the drawn chart or the classic picture, the tables ----

async function show_day(s, n) {
  const predict_url = day_url(s);
  el.readout.textContent = 'Working…';
  el.drawn.setAttribute('aria-busy', 'true');
  const chart_url = answer_url(`/chart.png?${query_of(s)}`);
  const picture = s.classic ? load_picture(chart_url) : Promise.resolve(null);
  // The tide tables of the chart's four days; without them the curve's turns are shown.
  const tables = with_tide(s) ? Promise.all(tide_table_urls(s).map((u) => fetch_json(answer_url(u)).then((t) => (Array.isArray(t) ? t : [t]))))
    .then((parts) => parts.flat()).catch(() => null) : Promise.resolve(null);
  const [json, img, table] = await Promise.all([fetch_json(answer_url(predict_url)), picture, tables]);
  if (n !== shown) return;
  el.drawn.removeAttribute('aria-busy');
  const name = place_label(json.place, s);
  const minutes = label_minutes(json.labels);
  const dst = daylight_minutes(minutes);
  const t0 = start_instant(json.date, json.place?.time_zone ?? 5, minutes[0], local_minutes_of(json.place));
  const now_index = (Date.now() + clock_skew_ms - t0) / 360e3;
  const units = tide_units(s);
  data = { json, minutes, dst, t0, now_index, units, kind: +s.kind, name, table, api_zones: zones_of_tables(table),
           turns: tide_turns(json, minutes, { tables: table, t0_ms: t0, curve_units: units }) };
  set_heading(s, name);
  if (!el.search.value) el.search.value = json.place?.name ?? '';
  show_zone(json.place, t0, dst);
  el.day_view.hidden = false;
  el.drawn.hidden = !!s.classic;
  el.legend.hidden = !!s.classic;
  el.frame.hidden = !s.classic;
  if (s.classic) {
    el.chart.src = chart_url;
    el.chart.width = img.naturalWidth;
    el.chart.height = img.naturalHeight;
    el.chart.alt = `Classic chart of ${name} from the afternoon before ${long_date(dashed(s))} to two mornings after`;
    column = kLastColumn;
    fit_chart();
    draw_classic_cursor();
  } else {
    column = start_column(minutes, json.activity, now_index);
    redraw();
  }
  fill_turns();
  fill_events(json.events, s.date);
  fill_periods(json.periods);
  set_downloads(s, name, predict_url, json.place);
  el.events_section.hidden = false;
  el.downloads.hidden = false;
  show_favourite(s, name);
  note_recent(storage, s.target, name);
  fill_places();
  keep_week(s);
  offer_nearest(s, n);
}

function with_tide(s) {
  return is_station_state(s) && s.tide !== 'off';
}

// The units the page asks tide heights in (at a station): the setting's.
const tide_units = (s) => (with_tide(s) ? settings.units : 'ft');
const unit_param = (s) => (with_tide(s) ? { units: settings.units } : {});

// The day's predictions, the week's and the tide tables of the chart's days.
function day_url(s) {
  return `/api/predict?${query_of(s, { what: with_tide(s) ? `${kDay},tide` : kDay, ...unit_param(s) })}`;
}

function week_urls(s) {
  const { month, day, year } = date_of(s);
  return date_ranges(month, day, year, 7).map((r) => `/api/predict?${query_of({ ...s, date: range_text(r), year: String(r.year) },
    { what: with_tide(s) ? `${kWeekData},tides` : kWeekData, ...unit_param(s) })}`);
}

function tide_table_urls(s) {
  const { month, day, year } = date_of(s);
  const first = add_days(month, day, year, -1) ?? { month, day, year };
  const count = add_days(month, day, year, -1) ? 4 : 3;
  return date_ranges(first.month, first.day, first.year, count).map((r) =>
    `/api/predict?${query_of({ ...s, date: range_text(r), year: String(r.year) }, { what: 'tides', ...unit_param(s) })}`);
}

function load_picture(url) {
  return new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => reject(Object.assign(new Error('picture'), { offline: navigator.onLine === false }));
    img.src = url;
  });
}

// The site's clock minutes of an instant, where its IANA zone is known.
function local_minutes_of(place) {
  if (!place?.zone) return null;
  let f;
  try {
    f = new Intl.DateTimeFormat('en-GB', { timeZone: place.zone, hour: '2-digit', minute: '2-digit', hourCycle: 'h23' });
  } catch {
    return null;
  }
  return (ms) => {
    const p = Object.fromEntries(f.formatToParts(new Date(ms)).map((x) => [x.type, x.value]));
    return (+p.hour % 24) * 60 + +p.minute;
  };
}

// The zone's abbreviations the API's tide tables give, by UTC offset in minutes east
// ("+09:00" -> 540: "JST"), for the zones the browser has no name for.
function zones_of_tables(table) {
  const out = {};
  for (const day of table ?? []) {
    for (const e of day.tides?.extremes ?? []) {
      const m = /([+-])(\d\d):(\d\d)$/.exec(e.at ?? '');
      if (m && e.zone) out[(m[1] === '-' ? -1 : 1) * (+m[2] * 60 + +m[3])] = e.zone;
    }
  }
  return out;
}

// The zone's abbreviation at an instant: the browser's name for it, else the API's.
function zone_name(place, ms, daylight) {
  const name = zone_abbreviation(place, ms, daylight);
  if (!/^UTC[+−]/.test(name)) return name;
  const offset = -60 * (place?.time_zone ?? 5) + (daylight ? 60 : 0);
  return data?.api_zones?.[offset] ?? name;
}

// The zone of every time of the view, said once: "Times in EDT."
function show_zone(place, t0, dst) {
  const names = [];
  for (const i of [0, Math.floor(dst.length / 2), dst.length - 1]) {
    const name = zone_name(place, t0 + i * 360e3, dst[i] !== 0);
    if (!names.includes(name)) names.push(name);
  }
  el.zone.textContent = `Times in ${names.join(', then ')}.`;
  el.zone.hidden = false;
  data.zone_names = names;
}

function zone_at(i) {
  if (!data) return '';
  return zone_name(data.json.place, data.t0 + i * 360e3, data.dst[i] !== 0);
}

// On paper the chart is drawn for the page's width and a third of its height.
const printing = window.matchMedia('print');
const kPrintSize = { width: 700, height: 300 };

// Draws the chart for the size its box has now (or the paper's).
function redraw() {
  if (!data || state?.classic || el.day_view.hidden) return;
  const box = el.drawn.getBoundingClientRect();
  const width = printing.matches ? kPrintSize.width : Math.max(200, Math.round(box.width));
  const height = printing.matches ? kPrintSize.height : Math.max(180, Math.round(box.height));
  data.geometry = draw_chart(el.svg, {
    json: data.json, minutes: data.minutes, width, height, hour12: settings.hour12, units: settings.units,
    tide_on: state.tide !== 'off', curve_units: data.units, turns: data.turns.turns, turn_units: data.turns.units,
    now_index: data.now_index,
  });
  el.summary.textContent = chart_summary();
  position_slider();
  draw_drawn_cursor();
}

function chart_summary() {
  const e = data.json.events[1];
  const parts = [`Activity${data.geometry.tide ? ' and tide' : ''} from the afternoon before to two mornings after.`];
  if (e.sunrise_text) parts.push(`Sunrise ${clock(e.sunrise_text)}.`);
  if (e.sunset_text) parts.push(`Sunset ${clock(e.sunset_text)}.`);
  return parts.join(' ');
}

function position_slider() {
  const g = data.geometry;
  el.slider.style.left = `${g.left}px`;
  el.slider.style.width = `${g.right - g.left}px`;
  el.slider.style.top = '0px';
  el.slider.style.height = `${g.bottom}px`;
}

function readout_text(c) {
  const i = c - 1;
  const json = data.json;
  // The zone is said once above the chart; only where the view has two is it said here.
  const zone = data.zone_names?.length > 1 ? ` ${zone_at(i)}` : '';
  const parts = [`${clock(json.labels[i])}${zone}`, `activity ${activity_percent(json.activity, c)}%`];
  const t = state.tide !== 'off' ? tide_at(json.tide, c) : null;
  if (t) parts.push(`tide ${height_text(height_in(t.height, data.units, settings.units), settings.units)} ${t.rising ? 'rising' : 'falling'}`);
  return parts.join(' · ');
}

function draw_drawn_cursor() {
  if (!data?.geometry) return;
  set_cursor(el.svg, data.geometry, column);
  const text = readout_text(column);
  el.readout.textContent = text;
  el.slider.setAttribute('aria-valuenow', String(column));
  el.slider.setAttribute('aria-valuetext', text.replaceAll(' · ', ', ').replace('%', ' percent'));
}

// ---- the nearest tide station ----

function nearest_url(s) {
  return `/api/nearest-station?${query_of({ target: s.target })}`;
}

async function offer_nearest(s, n) {
  if (is_station_state(s)) return;
  let near = null;
  try {
    const res = await fetch(nearest_url(s));
    if (res.ok) near = await res.json();
  } catch { /* offline, and not kept */ }
  if (n !== shown || !near) return;
  const none = near.station === null;   // none within reach
  el.nearest_link.hidden = none;
  if (none) {
    nearest_target = null;
    el.nearest_link.textContent = '';
    el.nearest_link.removeAttribute('href');
    el.nearest_label.textContent = `No tide station near: none within ${near.within_km} km`;
    el.nearest_distance.textContent = ` (the nearest is ${Math.round(near.nearest_km)} km away).`;
    el.nearest.hidden = false;
    return;
  }
  el.nearest_label.textContent = 'Nearest tide station: ';
  nearest_target = { key: 'station-id', value: String(near.id) };
  el.nearest_link.href = `/?${page_query_of({ ...s, target: nearest_target, tide: null })}`;
  el.nearest_link.textContent = near.name;
  el.nearest_distance.textContent =
    `, ${near.distance_km.toFixed(1)} km (${near.distance_miles.toFixed(1)} miles) away`;
  el.nearest.hidden = false;
}

// ---- the tables of the day ----

const all_day = (st) => (st ? `${st} all day` : '—');
const kEventRows = [
  ['Sunrise', (r) => (r.sunrise_text ? clock(r.sunrise_text) : all_day(r.sun_all_day))],
  ['Sunset', (r) => (r.sunset_text ? clock(r.sunset_text) : all_day(r.sun_all_day))],
  ['Moonrise', (r) => (r.moonrise_text ? clock(r.moonrise_text) : all_day(r.moon_all_day))],
  ['Moonset', (r) => (r.moonset_text ? clock(r.moonset_text) : all_day(r.moon_all_day))],
  ['Moon lit', (r) => percent_text(r.illumination)],
  ['Closeness', (r) => r.closeness.toFixed(2)],
];

function cell(tag, text, attrs = {}) {
  const c = document.createElement(tag);
  c.textContent = text;
  for (const [k, v] of Object.entries(attrs)) c.setAttribute(k, v);
  return c;
}

function fill_events(rows, selected) {
  const days = rows.map((r) => ({ date: r.date.slice(5), weekday: weekday_short(r.date) }));
  const head = document.createElement('tr');
  head.append(cell('td', ''));
  days.forEach((d) => {
    const th = cell('th', '', { scope: 'col', 'data-date': d.date });
    th.append(cell('span', d.weekday, { class: 'weekday' }), ' ', cell('span', d.date, { class: 'day' }));
    if (d.date === selected) { th.className = 'selected'; th.setAttribute('aria-current', 'date'); }
    head.append(th);
  });
  el.events_head.replaceChildren(head);
  el.events.replaceChildren(...kEventRows.map(([name, value]) => {
    const tr = document.createElement('tr');
    tr.append(cell('th', name, { scope: 'row' }));
    rows.forEach((r, i) => {
      const td = cell('td', value(r));
      if (days[i].date === selected) td.className = 'selected';
      tr.append(td);
    });
    return tr;
  }));
}

const kEventNames = { overhead: 'overhead', underfoot: 'underfoot', moonrise: 'moonrise', moonset: 'moonset' };

function table_row(name, cells) {
  const tr = document.createElement('tr');
  tr.append(cell('th', name, { scope: 'row' }));
  for (const text of cells) tr.append(cell('td', text));
  if (cells.length === 1) tr.lastChild.colSpan = 3;
  return tr;
}

function fill_periods(p) {
  el.rating.textContent = `Day rating ${p.rating} of 5`;
  const best = p.best.map((b) => table_row('Best time', [clock(b.start_text), clock(b.end_text),
                                                          `${clock(b.peak_text)} · ${Math.round(b.value)}%`]));
  if (best.length === 0) best.push(table_row('Best time', ['none today']));
  const solunar = p.solunar.map((x) => table_row(`${x.kind === 'major' ? 'Major' : 'Minor'}, ${kEventNames[x.event]}`,
                                                 [clock(x.start_text), clock(x.end_text), clock(x.at_text)]));
  el.periods.replaceChildren(...best, ...solunar);
  el.periods_section.hidden = false;
}

// The date's highs and lows (events row 1), in the units chosen.
function day_turns(turns, minutes) {
  if (turns.from_table) return turns.turns.filter((t) => t.date === data.json.date);
  return turns.turns.filter((t) => {
    const m = minutes_at(minutes, t.index);
    return m >= 1440 && m < 2880;
  });
}

function fill_turns() {
  const list = state.tide !== 'off' ? day_turns(data.turns, data.minutes) : [];
  el.turns_section.hidden = list.length === 0;
  el.turns.replaceChildren(...list.map((t) => {
    const li = document.createElement('li');
    li.dataset.kind = t.kind;
    li.append(cell('span', t.kind === 'high' ? 'High' : 'Low', { class: 'kind' }), ' ',
              cell('span', clock(t.text), { class: 'time' }), ' ',
              cell('span', height_text(height_in(t.height, data.turns.units, settings.units), settings.units),
                   { class: 'height' }));
    return li;
  }));
}

// ---- links and downloads ----

function slug_of(name) {
  return name.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '') || 'place';
}

function file_stem(s, name) {
  return `quillby-${slug_of(name)}-${s.year}-${s.date}`;
}

function set_downloads(s, name, predict_url, place) {
  const q = query_of(s);
  const stem = file_stem(s, name);
  el.dl_png.href = `/chart.png?${q}`;
  el.dl_png.download = `${stem}.png`;
  el.dl_csv.href = `/events.csv?${q}`;
  el.dl_csv.download = `${stem}.csv`;
  el.dl_json.href = predict_url;
  el.dl_json.download = `${stem}.json`;
  el.dl_ics.href = `/calendar.ics?${calendar_query(s)}`;
  el.dl_ics.download = `quillby-${slug_of(name)}-${s.year}.ics`;
  const words = readable_target(place, s.target);
  const ids = id_target(place, s.target);
  const link = (a, target) => {
    const href = `/?${page_query_of({ ...s, target })}`;
    a.href = href;
    a.textContent = decodeURIComponent(href);
    a.parentElement.hidden = false;
  };
  el.link_words.parentElement.hidden = true;
  el.link_ids.parentElement.hidden = true;
  if (words) link(el.link_words, words);
  if (ids) link(el.link_ids, ids);
  set_print_link();
}

// The target by its id (the station's number, the place's R,A,P), where the API gave one.
function id_target(place, target) {
  if (target.key === 'place-id' || target.key === 'station-id' || target.key === 'at') return target;
  if (target.key === 'town') return place?.town_id != null ? { key: 'town', value: String(place.town_id) } : null;
  if (place?.station_id != null) return { key: 'station-id', value: String(place.station_id) };
  return null;
}

function calendar_query(s) {
  const q = new URLSearchParams(query_of(s));
  q.delete('date');
  q.delete('kind');
  q.set('from', '01-01');
  q.set('to', '12-31');
  return q.toString().replaceAll('%2C', ',').replaceAll('+', '%20');
}

// A download goes through the worker (a link's own download does not), so that a
// kept file comes without signal too: fetched, then saved under the server's name
// for it, or the link's.
function disposition_name(header) {
  const m = /filename="([^"]+)"/.exec(header ?? '');
  return m ? m[1] : null;
}

async function download(a, e) {
  if (!a.href || e.ctrlKey || e.metaKey || e.shiftKey || e.altKey || e.button !== 0) return;
  e.preventDefault();
  let res = null;
  try { res = await fetch(a.href); } catch { /* no network, not kept */ }
  if (!res?.ok) {
    el.offline.textContent = res ? page_message(await error_of(res)) : 'Offline: this file was not kept for use without signal.';
    return;
  }
  const url = URL.createObjectURL(await res.blob());
  const save = document.createElement('a');
  save.href = url;
  save.download = disposition_name(res.headers.get('Content-Disposition')) ?? a.download ?? 'quillby';
  document.body.append(save);
  save.click();
  save.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

async function error_of(res) {
  try { return (await res.json()).error ?? res.statusText; } catch { return res.statusText; }
}

for (const a of [el.dl_png, el.dl_csv, el.dl_json, el.dl_ics, el.dl_print]) a.addEventListener('click', (e) => download(a, e));

function set_print_link() {
  if (!state?.target || el.printer.value === '') {
    el.dl_print.removeAttribute('href');
    return;
  }
  el.dl_print.href = `/print?${query_of(state, { model: el.printer.value })}`;
}

// ---- the classic picture and its cursor ----

function fit_chart() {
  const shown_px = el.chart.getBoundingClientRect().width * window.devicePixelRatio;
  el.chart.classList.toggle('crisp', shown_px >= el.chart.naturalWidth);
}

function draw_classic_cursor() {
  if (!data) return;
  place_cursor(el.cursor, el.dot, column, data.json.activity, data.kind);
  const r = reading(column, data.json.labels, data.json.activity, data.kind);
  el.readout.textContent = r ? `${clock(r.time)}  ·  activity ${r.level}%` : '';
  el.frame.setAttribute('aria-valuenow', String(column));
  el.frame.setAttribute('aria-valuetext', r ? `${clock(r.time)}, activity ${r.level} percent` : 'no time');
}

new ResizeObserver(() => {
  if (state?.classic) fit_chart();
  else if (!printing.matches && data?.geometry && Math.round(el.drawn.getBoundingClientRect().width) !== data.geometry.width) redraw();
}).observe(el.day_view);
printing.addEventListener('change', redraw);
window.addEventListener('beforeprint', redraw);
window.addEventListener('afterprint', redraw);

// ---- pointer, finger and keys ----

el.frame.addEventListener('pointermove', (e) => point_classic(e));
el.frame.addEventListener('pointerdown', (e) => point_classic(e));
function point_classic(e) {
  const box = el.chart.getBoundingClientRect();
  if (box.width === 0 || !data) return;
  column = column_at(e.clientX - box.left, box.width);
  draw_classic_cursor();
}

function point_drawn(e) {
  if (!data?.geometry) return;
  const box = el.svg.getBoundingClientRect();
  const i = data.geometry.index_at(e.clientX - box.left);
  column = Math.max(1, Math.min(kColumns, Math.round(i) + 1));
  draw_drawn_cursor();
}
el.drawn.addEventListener('pointermove', point_drawn);
el.drawn.addEventListener('pointerdown', point_drawn);

function toggle_tide() {
  if (!state || !is_station_state(state)) return false;
  show({ ...state, tide: state.tide === 'off' ? null : 'off' }, { push: true });
  return true;
}

function chart_key(e) {
  if (!data || e.altKey || e.metaKey) return;
  const next = state.classic ? column_after_key(column, e.key, e.ctrlKey) : drawn_column_after_key(column, e.key, e.ctrlKey);
  if (next !== null) {
    e.preventDefault();
    column = next;
    if (state.classic) draw_classic_cursor(); else draw_drawn_cursor();
  } else if ((e.key === 't' || e.key === 'T') && !e.ctrlKey) {
    if (toggle_tide()) e.preventDefault();
  }
}

el.frame.addEventListener('keydown', chart_key);
el.slider.addEventListener('keydown', chart_key);
document.addEventListener('keydown', (e) => {
  if (e.target === document.body && !el.day_view.hidden) chart_key(e);
});

// ---- the controls ----

el.form.addEventListener('submit', (e) => e.preventDefault());

function choose_place(r) {
  show({ ...state, target: r.target ?? target_of_result(r), tide: null }, { push: true });
}

function open_link(a, target) {
  a.addEventListener('click', (e) => {
    const t = target();
    if (!t || e.ctrlKey || e.metaKey || e.shiftKey || e.button !== 0) return;
    e.preventDefault();
    el.search.value = '';
    show({ ...state, ...t }, { push: true });
  });
}
open_link(el.nearest_link, () => nearest_target && { target: nearest_target, tide: null });

function change_date() {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(el.date.value);
  if (!m) return set_error('Choose a date in the calendar, or type it as the field shows.');
  const year = +m[1], month = +m[2], day = +m[3];
  if (year < 1900 || year > 2100) return set_error('The year must be 1900 to 2100.');
  if (month < 1 || month > 12 || day < 1 || day > month_days(month, year)) return set_error('There is no such day.');
  show({ ...state, date: format_date(month, day), year: String(year) }, { replace: true });
}

function step(delta) {
  const { month, day, year } = date_of(state);
  let d;
  if (state.view === 'month') {
    const t = new Date(Date.UTC(year, month - 1 + delta, 1));
    d = t.getUTCFullYear() >= 1900 && t.getUTCFullYear() <= 2100
      ? { month: t.getUTCMonth() + 1, day: 1, year: t.getUTCFullYear() } : null;
  } else {
    d = add_days(month, day, year, state.view === 'week' ? 7 * delta : delta);
  }
  if (!d) return set_error('The year must be 1900 to 2100.');
  show({ ...state, date: format_date(d.month, d.day), year: String(d.year) }, { replace: true });
}

el.date.addEventListener('change', change_date);
el.prev.addEventListener('click', () => step(-1));
el.next.addEventListener('click', () => step(+1));
el.kind.addEventListener('change', () => show({ ...state, kind: el.kind.value }, { push: true }));
el.tide.addEventListener('change', toggle_tide);
el.classic.addEventListener('change', () => show({ ...state, classic: el.classic.checked, view: 'day' }, { push: true }));
for (const v of ['day', 'week', 'month']) {
  $(`view-${v}`).addEventListener('change', () => show({ ...state, view: v }, { push: true }));
}
el.clock.addEventListener('change', () => {
  settings.hour12 = el.clock.value === '12';
  save_setting('quillby.clock', el.clock.value);
  if (state?.target) { state = { ...state, view: state.view }; rerender(); }
});
el.units.addEventListener('change', () => {
  settings.units = el.units.value;
  save_setting('quillby.units', el.units.value);
  rerender();
});
function rerender() {
  if (!state?.target) return;
  const s = state;
  state = null;
  show(s);
}
el.printer.addEventListener('change', () => {
  set_print_link();
  save_setting('quillby.printer', el.printer.value);
});
el.favourite.addEventListener('click', () => {
  if (!state?.target) return;
  const on = toggle_favourite(storage, state.target, el.favourite.dataset.name);
  show_favourite(state, el.favourite.dataset.name, on);
  fill_places();
});

function show_favourite(s, name, on = is_favourite(storage, s.target)) {
  el.favourite.hidden = false;
  el.favourite.dataset.name = name;
  el.favourite.setAttribute('aria-pressed', String(on));
  el.favourite.replaceChildren(on ? '★' : '☆', cell('span', 'Favourite', { class: 'narrow-hidden' }));
}

function fill_places() {
  const item = (p) => {
    const li = document.createElement('li');
    const a = document.createElement('a');
    const t = { ...state, target: p.target, tide: null, view: 'day' };
    a.href = `/?${page_query_of(t)}`;
    a.textContent = p.name;
    a.addEventListener('click', (e) => {
      if (e.ctrlKey || e.metaKey || e.shiftKey || e.button !== 0) return;
      e.preventDefault();
      el.search.value = p.name;
      show({ ...state, target: p.target, tide: null }, { push: true });
    });
    li.append(a);
    return li;
  };
  const favs = favourites(storage), recents = recent(storage);
  el.favourites.replaceChildren(...(favs.length ? favs.map(item) : [cell('li', 'None yet: ☆ Favourite beside a chart\'s name keeps it here.', { class: 'none' })]));
  el.recent.replaceChildren(...(recents.length ? recents.map(item) : [cell('li', 'None yet.', { class: 'none' })]));
}

async function server_knows_zone(target) {
  try {
    return (await fetch(`/api/nearest-station?${query_of({ target })}`)).status !== 400;
  } catch {
    return true;
  }
}

el.locate.addEventListener('click', () => {
  if (!navigator.geolocation) return say('This browser cannot tell its position.', 'error');
  say('Finding your position…');
  navigator.geolocation.getCurrentPosition(async (pos) => {
    const { latitude, longitude } = pos.coords;
    const year = date_of(state).year;
    let target = position_target(latitude, longitude, browser_zone(), year);
    if (target.tz && !(await server_knows_zone(target))) target = position_target(latitude, longitude, null, year);
    el.search.value = '';
    show({ ...state, target, tide: null }, { push: true });
  }, (err) => {
    say(err.code === err.PERMISSION_DENIED ? 'The browser was not allowed to tell your position.'
                                           : 'Your position could not be found.', 'error');
  }, { timeout: 15000, maximumAge: 600000 });
});

setup_search(el.search, el.suggestions, choose_place, (text) => search_kept(storage, text, kept_places()));

function kept_places() {
  try {
    const p = JSON.parse(storage?.getItem('quillby.kept') ?? 'null');
    return p?.target ? [p] : [];
  } catch {
    return [];
  }
}

window.addEventListener('popstate', () => {
  const s = with_defaults(state_from_query(location.search));
  el.search.value = '';
  show(s);
});

// ---- the week and the month ----

function day_link(s, iso) {
  const { year, month, day } = civil(iso);
  return `/?${page_query_of({ ...s, date: format_date(month, day), year: String(year), view: 'day' })}`;
}

async function fetch_range(s, ranges, what) {
  const parts = await Promise.all(ranges.map((r) =>
    fetch_json(answer_url(`/api/predict?${query_of({ ...s, date: range_text(r), year: String(r.year) }, { what })}`))));
  return parts.flatMap((p) => (Array.isArray(p) ? p : [p]));
}

async function show_week(s, n) {
  const { month, day, year } = date_of(s);
  const days = (await Promise.all(week_urls(s).map((u) => fetch_json(answer_url(u))))).flatMap((p) => (Array.isArray(p) ? p : [p]));
  if (n !== shown) return;
  const name = place_label(days[0].place, s);
  set_heading(s, name);
  if (!el.search.value) el.search.value = days[0].place?.name ?? '';
  show_zone_of_day(days[0]);
  el.week.replaceChildren(...days.map((d) => week_card(s, d)));
  el.week_view.hidden = false;
  el.events_section.hidden = true;
  el.downloads.hidden = true;
  show_favourite(s, name);
  keep_week(s);
}

// Without the chart's labels: the zone at noon of the date (daylight from the browser's
// knowledge of the zone, or the US rule of the program's places).
function show_zone_of_day(json) {
  const noon = Date.parse(`${json.date}T12:00:00Z`) + (json.place?.time_zone ?? 5) * 3600e3;
  const names = [zone_abbreviation(json.place, noon, is_daylight(json.place, noon))];
  el.zone.textContent = `Times in ${names[0]}.`;
  el.zone.hidden = false;
}

function is_daylight(place, ms) {
  const local = local_minutes_of(place ?? { zone: 'America/New_York' }) ?? local_minutes_of({ zone: 'America/New_York' });
  const standard = ((Math.floor(ms / 60e3) - (place?.time_zone ?? 5) * 60) % 1440 + 1440) % 1440;
  return local(ms) !== standard;
}

function week_card(s, d) {
  const li = document.createElement('li');
  li.className = 'day-card';
  li.dataset.date = d.date;
  const h = document.createElement('h3');
  const a = cell('a', long_date(d.date), { href: day_link(s, d.date) });
  a.addEventListener('click', (e) => follow(e, { date: d.date.slice(5), year: d.date.slice(0, 4), view: 'day' }));
  h.append(a);
  const dl = document.createElement('dl');
  const item = (term, text, key) => {
    const div = document.createElement('div');
    div.append(cell('dt', term), cell('dd', text, { 'data-key': key }));
    dl.append(div);
  };
  item('Rating', `${d.periods.rating} of 5`, 'rating');
  item('Best times', d.periods.best.length
    ? d.periods.best.map((b) => `${clock(b.start_text)}–${clock(b.end_text)}`).join(', ') : 'none', 'best');
  if (d.tides) {
    const units = d.tides.units ?? settings.units;
    item('Tides', d.tides.extremes.map((t) => `${t.type === 'high' ? 'High' : 'Low'} ${clock(t.time)} ${
      height_text(height_in(t.height, units, settings.units), settings.units)}`).join(', ') || 'none', 'tides');
  }
  const e = d.events[1];
  item('Sunrise', e.sunrise_text ? clock(e.sunrise_text) : all_day(e.sun_all_day), 'sunrise');
  item('Sunset', e.sunset_text ? clock(e.sunset_text) : all_day(e.sun_all_day), 'sunset');
  li.append(h, cell('p', '★'.repeat(d.periods.rating) + '☆'.repeat(5 - d.periods.rating), { class: 'stars', 'aria-hidden': 'true' }), dl);
  return li;
}

function follow(e, change) {
  if (e.ctrlKey || e.metaKey || e.shiftKey || e.button !== 0) return;
  e.preventDefault();
  show({ ...state, ...change }, { push: true });
}

async function show_month(s, n) {
  const { month, year } = date_of(s);
  const last = month_days(month, year);
  const days = await fetch_range(s, [{ year, from: format_date(month, 1), to: format_date(month, last) }], 'periods');
  if (n !== shown) return;
  const name = place_label(days[0].place, s);
  set_heading(s, name);
  if (!el.search.value) el.search.value = days[0].place?.name ?? '';
  el.zone.hidden = true;
  el.month_caption.textContent = `Day ratings, ${kMonths[month - 1]} ${year}`;
  const head = el.month.querySelector('thead tr');
  head.replaceChildren(...['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'].map((w) => cell('th', w, { scope: 'col' })));
  const rows = [];
  let tr = null;
  const lead = civil(days[0].date).weekday;
  for (let k = 0; k < lead + days.length; ++k) {
    if (k % 7 === 0) { tr = document.createElement('tr'); rows.push(tr); }
    const d = days[k - lead];
    const td = document.createElement('td');
    if (d) {
      const a = cell('a', '', { href: day_link(s, d.date), 'data-date': d.date,
                                'aria-label': `${long_date(d.date)}, rating ${d.periods.rating} of 5` });
      a.append(cell('span', String(civil(d.date).day), { class: 'num' }),
               cell('span', String(d.periods.rating), { class: `rating r${d.periods.rating}` }));
      a.addEventListener('click', (e) => follow(e, { date: d.date.slice(5), year: d.date.slice(0, 4), view: 'day' }));
      if (d.date.slice(5) === s.date) td.className = 'selected';
      td.append(a);
    }
    tr.append(td);
  }
  while (tr && tr.children.length < 7) tr.append(document.createElement('td'));
  el.month.querySelector('tbody').replaceChildren(...rows);
  el.month_view.hidden = false;
  el.events_section.hidden = true;
  el.downloads.hidden = true;
  show_favourite(s, name);
}

// ---- start: today from the server's clock, the printers, the offline worker ----

function with_defaults(s) {
  if (!s.date || !s.year) {
    s.date ??= format_date(today.month, today.day);
    s.year ??= String(today.year);
  }
  return s;
}

async function learn_today() {
  let now = new Date();
  try {
    const res = await fetch('/api/printers', { cache: 'no-store' });
    const date = res.headers.get('Date');
    if (date && !Number.isNaN(Date.parse(date))) {
      now = new Date(date);
      clock_skew_ms = now.getTime() - Date.now();
    }
    if (res.ok) {
      const list = await res.json();
      save_setting('quillby.printers', JSON.stringify(list));
      fill_printers(list);
    }
  } catch {
    // Offline: the printers kept from the last visit.
    try { fill_printers(JSON.parse(storage?.getItem('quillby.printers') ?? '[]')); } catch { /* none kept */ }
  }
  today = { month: now.getMonth() + 1, day: now.getDate(), year: now.getFullYear() };
}

function fill_printers(list) {
  const models = list.map((m, i) => (typeof m === 'string' ? { index: i, name: m } : m));
  el.printer.replaceChildren(...models.map((m) => new Option(`${m.index}  ${m.name}`, String(m.index))));
  let saved = null;
  try { saved = storage?.getItem('quillby.printer'); } catch { /* storage off */ }
  if (saved != null && models.some((m) => String(m.index) === saved)) el.printer.value = saved;
  set_print_link();
}

// The worker keeps the page, the charts of the shown place for the next days, their
// week view and the month's calendar.
function keep_week(s) {
  if (!('serviceWorker' in navigator)) return;
  const { month, day, year } = date_of(s);
  const urls = [];
  let last = null;
  for (let k = 0; k < kKeepDays; ++k) {
    const d = add_days(month, day, year, k);
    if (!d) break;
    const sd = { ...s, date: format_date(d.month, d.day), year: String(d.year) };
    urls.push(answer_url(`/chart.png?${query_of(sd)}`), answer_url(day_url(sd)));
    if (with_tide(sd)) urls.push(...tide_table_urls(sd).map(answer_url));
    last = sd;
  }
  urls.push(...week_urls(s).map(answer_url), `/calendar.ics?${calendar_query(s)}`);
  urls.push(answer_url(`/api/predict?${query_of({ ...s, date: `${format_date(month, 1)}..${format_date(month, month_days(month, year))}` }, { what: 'periods' })}`));
  if (!is_station_state(s)) urls.push(nearest_url(s));
  save_setting('quillby.kept', JSON.stringify({ target: s.target, name: el.search.value || place_label(null, s) }));
  navigator.serviceWorker.ready.then((reg) => {
    reg.active?.postMessage({ type: 'keep', urls, first: s.date, last: last?.date });
  });
}

function setup_worker() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.addEventListener('message', (e) => {
    const m = e.data;
    if (m?.type !== 'kept' || !state) return;
    kept_range = m.first ? { first: m.first, last: m.last } : kept_range;
    el.offline.textContent = m.failed === 0
      ? `Kept for use without signal: this place's days ${m.first} to ${m.last}, their week and month.`
      : `Without signal now: the days kept stay ${m.first} to ${m.last}.`;
    el.offline.dataset.kept = m.failed === 0 ? 'all' : 'some';
  });
  navigator.serviceWorker.register('/sw.js').catch(() => { /* the page works without it */ });
}

async function start() {
  el.clock.value = settings.hour12 ? '12' : '24';
  el.units.value = settings.units;
  fill_places();
  setup_worker();
  // A link with its date is shown at once; the server's clock and the printers come meanwhile.
  const asked = state_from_query(location.search);
  const learning = learn_today();
  if (!asked.date || !asked.year) await learning;
  const s = with_defaults(asked);
  show(s, { replace: true });
  if (!s.target) show_below();
}

start();
