// The page: wires the controls, the chart, the events table and the downloads to the
// state in the URL. Every change of place, date, year, screen kind or tide is a new
// history entry; Back goes to the previous chart.
import {
  add_days, browser_zone, format_date, is_station, parse_date, parse_year, position_target, query_of,
  state_from_query, target_of_result,
} from './state.js';
import { column_after_key, column_at, kLastColumn, place_cursor, reading } from './cursor.js';
import { setup_search } from './search.js';

const $ = (id) => document.getElementById(id);
const el = {
  form: $('controls'), search: $('search'), suggestions: $('suggestions'), locate: $('locate'),
  date: $('date'), year: $('year'), prev: $('prev-day'), next: $('next-day'), date_error: $('date-error'),
  kind: $('kind'), tide: $('tide'),
  title: $('chart-title'), status: $('status'), frame: $('chart-frame'), chart: $('chart'),
  cursor: $('cursor'), dot: $('cursor-dot'), readout: $('readout'), keys: $('chart-keys'),
  nearest: $('nearest'), nearest_link: $('nearest-link'), nearest_distance: $('nearest-distance'),
  nearest_label: $('nearest-label'),
  events_section: document.querySelector('section.events'), events: document.querySelector('#events tbody'),
  events_head: document.querySelector('#events thead'),
  periods_section: document.querySelector('section.periods'), periods: document.querySelector('#periods tbody'),
  rating: $('rating'),
  downloads: document.querySelector('section.downloads'),
  dl_png: $('dl-png'), dl_csv: $('dl-csv'), dl_json: $('dl-json'), dl_ics: $('dl-ics'), dl_print: $('dl-print'),
  printer: $('printer'), offline: $('offline'),
};

const kData = 'events,labels,activity,periods';   // sections the page reads
const kKeepDays = 7;                       // charts kept for offline use: the shown day and six more
const kWeekdays = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
const kMonths = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
                 'September', 'October', 'November', 'December'];

let today = null;       // {month, day, year} of the server's clock
let state = null;       // what is shown (see state.js)
let shown = 0;          // number of the latest show(), so late answers of older ones are dropped
let data = null;        // labels and activity of the chart shown
let column = kLastColumn;
let nearest_target = null;   // the station the nearest-station link opens

// ---- showing a state ----

function date_of(s) {
  const [month, day] = s.date.split('-').map(Number);
  return { month, day, year: +s.year };
}

function long_date(s) {
  const { month, day, year } = date_of(s);
  const weekday = kWeekdays[new Date(Date.UTC(year, month - 1, day)).getUTCDay()];
  return `${weekday} ${day} ${kMonths[month - 1]} ${year}`;
}

function fill_fields(s) {
  el.date.value = s.date;
  el.year.value = s.year;
  el.kind.value = String(s.kind);
  el.tide.disabled = !is_station(s);
  el.tide.checked = is_station(s) && s.tide !== 'off';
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

async function error_text(res) {
  try {
    const body = await res.json();
    if (body?.error) return body.error;
  } catch { /* not JSON */ }
  return `The server answered ${res.status} ${res.statusText}.`;
}

// Shows state s: the fields, the URL (a new history entry when `push`), the chart, the table.
function show(s, { push = false, replace = false } = {}) {
  const moved = !state || query_of(state) !== query_of(s);
  state = s;
  fill_fields(s);
  const url = s.target ? `/?${query_of(s)}` : '/';
  if (push && moved) history.pushState(null, '', url);
  else if (replace || push) history.replaceState(null, '', url);
  if (!s.target) return;
  if (!moved && el.chart.complete && el.chart.naturalWidth > 0 && data) return;

  el.nearest.hidden = true;
  const n = ++shown;
  const q = query_of(s);
  const chart_url = `/chart.png?${q}`;
  const predict_url = `/api/predict?${query_of(s, { what: kData })}`;
  say('');
  el.readout.textContent = 'Working…';
  el.frame.setAttribute('aria-busy', 'true');

  const picture = new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => reject(new Error('picture'));
    img.src = chart_url;
  });
  const answers = fetch(predict_url).then(async (res) => {
    if (!res.ok) throw new Error(await error_text(res));
    return res.json();
  });

  Promise.allSettled([picture, answers]).then(([pic, ans]) => {
    if (n !== shown) return;
    el.frame.removeAttribute('aria-busy');
    if (pic.status === 'rejected' || ans.status === 'rejected') {
      // The server's own message when it gave one; a failed fetch means no network.
      const e = ans.status === 'rejected' ? ans.reason : pic.reason;
      const offline = e instanceof TypeError || navigator.onLine === false;
      const text = ans.status === 'rejected' && !offline ? e.message
        : offline ? 'Offline, and this chart was not kept for use without signal.'
          : 'The chart could not be loaded.';
      say(text, 'error');
      for (const part of [el.frame, el.keys, el.periods_section, el.events_section, el.downloads]) part.hidden = true;
      el.readout.textContent = '';
      return;
    }
    const img = pic.value;
    const json = ans.value;
    data = { labels: json.labels, activity: json.activity, kind: +s.kind };
    el.chart.src = chart_url;
    el.chart.width = img.naturalWidth;
    el.chart.height = img.naturalHeight;
    const name = place_label(json.place, s);
    el.title.textContent = `${name} · ${long_date(s)}`;
    document.title = `${json.place?.name ?? name} · ${long_date(s)} · Quillby`;
    el.chart.alt = `Activity chart of ${name} from the afternoon before ${long_date(s)} to two mornings after`;
    if (!el.search.value) el.search.value = json.place?.name ?? '';
    fill_events(json.events, s.date);
    fill_periods(json.periods);
    set_downloads(s, name, predict_url);
    for (const part of [el.frame, el.keys, el.periods_section, el.events_section, el.downloads]) part.hidden = false;
    say('');
    fit_chart();
    draw_cursor();
    keep_week(s);
    offer_nearest(s, n);
  });
}

function nearest_url(s) {
  return `/api/nearest-station?${query_of({ target: s.target })}`;
}

// Under the chart of a place or a position: the tide station nearest it, with its
// distance, as a link to that station's chart of the same day.
async function offer_nearest(s, n) {
  if (is_station(s)) return;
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
  el.nearest_link.href = `/?${query_of({ ...s, target: nearest_target, tide: null })}`;
  el.nearest_link.textContent = near.name;
  el.nearest_distance.textContent =
    `, ${near.distance_km.toFixed(1)} km (${near.distance_miles.toFixed(1)} miles) away`;
  el.nearest.hidden = false;
}

// A missing rise or set: the body up or down all day (far north), or only that
// event missing from the day.
const all_day = (state) => (state ? `${state} all day` : '—');

// One column per day (the day before, the date, two days after), one row per quantity.
const kEventRows = [
  ['Sunrise', (r) => r.sunrise_text ?? all_day(r.sun_all_day)],
  ['Sunset', (r) => r.sunset_text ?? all_day(r.sun_all_day)],
  ['Moonrise', (r) => r.moonrise_text ?? all_day(r.moon_all_day)],
  ['Moonset', (r) => r.moonset_text ?? all_day(r.moon_all_day)],
  ['Moon lit', (r) => `${Math.trunc(r.illumination)}%`],
  ['Closeness', (r) => r.closeness.toFixed(2)],
];

function fill_events(rows, selected) {
  const cell = (tag, text, attrs = {}) => {
    const c = document.createElement(tag);
    c.textContent = text;
    for (const [k, v] of Object.entries(attrs)) c.setAttribute(k, v);
    return c;
  };
  const days = rows.map((r) => {
    const [, month, day] = r.date.split('-').map(Number);
    return { date: format_date(month, day), weekday: kWeekdays[new Date(`${r.date}T12:00:00Z`).getUTCDay()] };
  });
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

// The date's rating, its best times (with their peaks) and its solunar periods.
function fill_periods(p) {
  el.rating.textContent = `Day rating ${p.rating} of 5`;
  const row = (name, ...cells) => {
    const tr = document.createElement('tr');
    const th = document.createElement('th');
    th.scope = 'row';
    th.textContent = name;
    tr.append(th);
    for (const text of cells) {
      const td = document.createElement('td');
      td.textContent = text;
      tr.append(td);
    }
    if (cells.length === 1) tr.lastChild.colSpan = 3;
    return tr;
  };
  const best = p.best.map((b) => row('Best time', b.start_text, b.end_text, `${b.peak_text} · ${Math.round(b.value)}%`));
  if (best.length === 0) best.push(row('Best time', 'none today'));
  const solunar = p.solunar.map((s) =>
    row(`${s.kind === 'major' ? 'Major' : 'Minor'}, ${kEventNames[s.event]}`, s.start_text, s.end_text, s.at_text));
  el.periods.replaceChildren(...best, ...solunar);
}

function slug_of(name) {
  return name.toLowerCase().replace(/[^a-z0-9]+/g, '-').replace(/^-|-$/g, '') || 'place';
}

function file_stem(s, name) {
  return `quillby-${slug_of(name)}-${s.year}-${s.date}`;
}

function set_downloads(s, name, predict_url) {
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
  set_print_link();
}

// The place, year and tide of s, with the whole year as from..to.
function calendar_query(s) {
  const q = new URLSearchParams(query_of(s));
  q.delete('date');
  q.delete('kind');
  q.set('from', '01-01');
  q.set('to', '12-31');
  return q.toString().replaceAll('%2C', ',').replaceAll('+', '%20');
}

function set_print_link() {
  if (!state?.target || el.printer.value === '') {
    el.dl_print.removeAttribute('href');
    return;
  }
  el.dl_print.href = `/print?${query_of(state, { model: el.printer.value })}`;
  el.dl_print.download = `${file_stem(state, el.search.value || 'place')}.prn`;
}

// ---- the picture's size: the width of the screen, pixels crisp when scaled up ----

function fit_chart() {
  const shown_px = el.chart.getBoundingClientRect().width * window.devicePixelRatio;
  // Scaled down, nearest-neighbour sampling would drop the chart's one-pixel lines.
  el.chart.classList.toggle('crisp', shown_px >= el.chart.naturalWidth);
}

new ResizeObserver(fit_chart).observe(el.chart);

// ---- the time cursor ----

function draw_cursor() {
  if (!data) return;
  place_cursor(el.cursor, el.dot, column, data.activity, data.kind);
  const r = reading(column, data.labels, data.activity, data.kind);
  el.readout.textContent = r ? `${r.time}  ·  activity ${r.level}%` : '';
  el.frame.setAttribute('aria-valuenow', String(column));
  el.frame.setAttribute('aria-valuetext', r ? `${r.time}, activity ${r.level} percent` : 'no time');
}

function point_at(e) {
  const box = el.chart.getBoundingClientRect();
  if (box.width === 0) return;
  column = column_at(e.clientX - box.left, box.width);
  draw_cursor();
}

el.frame.addEventListener('pointermove', point_at);
el.frame.addEventListener('pointerdown', point_at);

function toggle_tide() {
  if (!state || !is_station(state)) return false;
  show({ ...state, tide: state.tide === 'off' ? null : 'off' }, { push: true });
  return true;
}

function chart_key(e) {
  if (!data || e.altKey || e.metaKey) return;
  const next = column_after_key(column, e.key, e.ctrlKey);
  if (next !== null) {
    e.preventDefault();
    column = next;
    draw_cursor();
  } else if ((e.key === 't' || e.key === 'T') && !e.ctrlKey) {
    if (toggle_tide()) e.preventDefault();
  }
}

el.frame.addEventListener('keydown', chart_key);
// With nothing focused the chart's keys work too.
document.addEventListener('keydown', (e) => {
  if (e.target === document.body && !el.frame.hidden) chart_key(e);
});

// ---- the controls ----

el.form.addEventListener('submit', (e) => e.preventDefault());

function choose_place(r) {
  show({ ...state, target: target_of_result(r), tide: null }, { push: true });
}

el.nearest_link.addEventListener('click', (e) => {
  if (!nearest_target || e.ctrlKey || e.metaKey || e.shiftKey || e.button !== 0) return;
  e.preventDefault();
  el.search.value = '';
  show({ ...state, target: nearest_target, tide: null }, { push: true });
});

function change_date() {
  const y = parse_year(el.year.value);
  if (y.error) return set_error(y.error);
  const d = parse_date(el.date.value, y.year);
  if (d.error) return set_error(d.error);
  show({ ...state, date: format_date(d.month, d.day), year: String(y.year) }, { push: true });
}

function step_day(delta) {
  const { month, day, year } = date_of(state);
  const d = add_days(month, day, year, delta);
  if (!d) return set_error('The year must be 1900 to 2100.');
  show({ ...state, date: format_date(d.month, d.day), year: String(d.year) }, { push: true });
}

el.date.addEventListener('change', change_date);
el.year.addEventListener('change', change_date);
el.prev.addEventListener('click', () => step_day(-1));
el.next.addEventListener('click', () => step_day(+1));
el.kind.addEventListener('change', () => show({ ...state, kind: el.kind.value }, { push: true }));
el.tide.addEventListener('change', toggle_tide);
el.printer.addEventListener('change', () => {
  set_print_link();
  try { localStorage.setItem('quillby.printer', el.printer.value); } catch { /* storage off */ }
});

// Whether the server's zone database holds the browser's zone (it may lack a name
// the browser gives, an old one say); without the network the zone is kept.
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

setup_search(el.search, el.suggestions, choose_place);

window.addEventListener('popstate', () => {
  const s = with_defaults(state_from_query(location.search));
  el.search.value = '';
  show(s);
});

// ---- start: today from the server's clock, the printers, the offline worker ----

function with_defaults(s) {
  if (!s.date || !s.year) {
    s.date ??= format_date(today.month, today.day);
    s.year ??= String(today.year);
  }
  return s;
}

async function learn_today() {
  // The server's clock, read from its Date header, as a date of this browser's zone;
  // without the server (offline) the browser's own clock.
  let now = new Date();
  try {
    const res = await fetch('/api/printers', { cache: 'no-store' });
    const date = res.headers.get('Date');
    if (date && !Number.isNaN(Date.parse(date))) now = new Date(date);
    if (res.ok) fill_printers(await res.json());
  } catch { /* offline */ }
  today = { month: now.getMonth() + 1, day: now.getDate(), year: now.getFullYear() };
}

function fill_printers(list) {
  const models = list.map((m, i) => (typeof m === 'string' ? { index: i, name: m } : m));
  el.printer.replaceChildren(...models.map((m) => new Option(`${m.index}  ${m.name}`, String(m.index))));
  let saved = null;
  try { saved = localStorage.getItem('quillby.printer'); } catch { /* storage off */ }
  if (saved !== null && models.some((m) => String(m.index) === saved)) el.printer.value = saved;
  set_print_link();
}

// The worker keeps the page and the charts of the shown place for the next days.
function keep_week(s) {
  if (!('serviceWorker' in navigator)) return;
  const { month, day, year } = date_of(s);
  const urls = [];
  let last = null;
  for (let k = 0; k < kKeepDays; ++k) {
    const d = add_days(month, day, year, k);
    if (!d) break;
    const sd = { ...s, date: format_date(d.month, d.day), year: String(d.year) };
    urls.push(`/chart.png?${query_of(sd)}`, `/api/predict?${query_of(sd, { what: kData })}`);
    last = sd;
  }
  if (!is_station(s)) urls.push(nearest_url(s));
  navigator.serviceWorker.ready.then((reg) => {
    reg.active?.postMessage({ type: 'keep', urls, first: s.date, last: last?.date });
  });
}

function setup_worker() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.addEventListener('message', (e) => {
    const m = e.data;
    if (m?.type !== 'kept' || !state) return;
    el.offline.textContent = m.failed === 0
      ? `Kept for use without signal: this place's charts of ${m.first} to ${m.last}.`
      : `Only ${m.kept} of ${m.kept + m.failed} answers could be kept for use without signal.`;
    el.offline.dataset.kept = m.failed === 0 ? 'all' : 'some';
  });
  navigator.serviceWorker.register('/sw.js').catch(() => { /* the page works without it */ });
}

async function start() {
  setup_worker();
  await learn_today();
  const s = with_defaults(state_from_query(location.search));
  show(s, { replace: true });
}

start();
