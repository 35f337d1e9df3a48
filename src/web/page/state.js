// The page's state and its URL form, which uses the API's own parameters, and
// the page's own view (week or month) and chart (the classic picture):
//   /?place-id=7,4,6&date=06-21&year=2026[&kind=1][&tide=off][&view=week][&chart=classic]
//   /?place=Harrisburg,%20Dauphin%20G-H&date=06-21&year=2026   (links that read as words)
//   /?town=lancaster-england-gb&date=06-21&year=2026
//   /?station=Reedy%20Point&date=06-21&year=2026    (or station-id=N)
//   /?at=5231,-1324&tz=Europe/Berlin&date=06-21&year=2026   (or zone=HOURS for tz)

export const kYearMin = 1900;
export const kYearMax = 2100;
const kMonthDays = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

export function is_leap(year) {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
}

export function month_days(month, year) {   // month 1..12
  return month === 2 && is_leap(year) ? 29 : kMonthDays[month - 1];
}

// "6-21" or "06-21" -> {month, day}, or an error text for the given year.
export function parse_date(text, year) {
  const m = /^\s*(\d{1,2})-(\d{1,2})\s*$/.exec(text);
  if (!m) return { error: 'Give the date as MM-DD, for example 06-21.' };
  const month = +m[1], day = +m[2];
  if (month < 1 || month > 12) return { error: `There is no month ${m[1]}.` };
  if (day < 1 || day > month_days(month, year)) {
    return { error: month === 2 && day === 29 ? `${year} is not a leap year.`
                                              : `That month has ${month_days(month, year)} days.` };
  }
  return { month, day };
}

export function parse_year(text) {
  if (!/^\s*\d{4}\s*$/.test(text)) return { error: `Give the year as four digits, ${kYearMin} to ${kYearMax}.` };
  const year = +text;
  if (year < kYearMin || year > kYearMax) return { error: `The year must be ${kYearMin} to ${kYearMax}.` };
  return { year };
}

const pad2 = (n) => String(n).padStart(2, '0');
export const format_date = (month, day) => `${pad2(month)}-${pad2(day)}`;

// The date `delta` days from month/day/year, or null outside the year range.
export function add_days(month, day, year, delta) {
  const t = new Date(Date.UTC(2000, 0, 1));
  t.setUTCFullYear(year, month - 1, day + delta);
  const y = t.getUTCFullYear();
  if (y < kYearMin || y > kYearMax) return null;
  return { month: t.getUTCMonth() + 1, day: t.getUTCDate(), year: y };
}

// Where the chart is for: exactly one of place-id, place (its name), town (a town's
// slug or id, or a ZIP code), station (a name), station-id (a station of the tide
// database) or at (with tz, an IANA zone, or zone hours).
const kTargetKeys = ['place-id', 'place', 'town', 'station', 'station-id', 'at'];
export const kViews = ['day', 'week', 'month'];

// The state from a URL's query; what is missing stays missing.
export function state_from_query(search) {
  const q = new URLSearchParams(search);
  const s = { target: null, date: q.get('date'), year: q.get('year'), kind: q.get('kind') ?? '2',
              tide: q.get('tide'), view: kViews.includes(q.get('view')) ? q.get('view') : 'day',
              classic: q.get('chart') === 'classic' };
  for (const key of kTargetKeys) {
    if (q.has(key)) {
      s.target = { key, value: q.get(key) };
      if (key === 'at' && q.has('zone')) s.target.zone = q.get('zone');
      if (key === 'at' && q.has('tz')) s.target.tz = q.get('tz');
      break;
    }
  }
  return s;
}

// The query of a state, in one fixed order so that equal states give equal URLs
// (the offline cache is keyed by them). Defaults (kind 2, tide on) are left out.
export function query_of(s, extra = {}) {
  const q = new URLSearchParams();
  if (s.target) {
    q.set(s.target.key, s.target.value);
    if (s.target.key === 'at' && s.target.zone != null) q.set('zone', s.target.zone);
    if (s.target.key === 'at' && s.target.tz != null) q.set('tz', s.target.tz);
  }
  if (s.date) q.set('date', s.date);
  if (s.year) q.set('year', String(s.year));
  if (s.kind != null && String(s.kind) !== '2') q.set('kind', String(s.kind));
  if (s.tide === 'off') q.set('tide', 'off');
  for (const [k, v] of Object.entries(extra)) q.set(k, v);
  // Commas in ids and coordinates read better unescaped; they are safe in a query.
  // A space is %20 (any '+' here is a space: a real one is %2B).
  // A zone's '/' is safe there too.
  return q.toString().replaceAll('%2C', ',').replaceAll('%2F', '/').replaceAll('+', '%20');
}

// The page's own URL of a state: the API's query, then its view and chart.
export function page_query_of(s) {
  let q = query_of(s);
  if (s.view && s.view !== 'day') q += `${q ? '&' : ''}view=${s.view}`;
  if (s.classic) q += `${q ? '&' : ''}chart=classic`;
  return q;
}

// The target that names the same site in words: a place as "Name, Area"; null
// for a station (several share a name; its id reads as words already) and a position.
export function readable_target(place, target) {
  if (!place?.name || !target) return null;
  if (target.key === 'town') return { key: 'town', value: place.slug ?? target.value };
  if (target.key === 'place-id' || target.key === 'place') {
    return { key: 'place', value: place.list ? `${place.name}, ${place.list}` : place.name };
  }
  return null;
}

// `count` dates from month/day/year on as API ranges of one year each:
// [{year, from, to}] with from and to as MM-DD (a week may cross a new year).
export function date_ranges(month, day, year, count) {
  const out = [];
  for (let k = 0; k < count; ++k) {
    const d = add_days(month, day, year, k);
    if (!d) break;
    const last = out[out.length - 1];
    if (last && last.year === d.year) last.to = format_date(d.month, d.day);
    else out.push({ year: d.year, from: format_date(d.month, d.day), to: format_date(d.month, d.day) });
  }
  return out;
}

// The range as the API's date parameter: "06-21" or "06-21..06-27".
export const range_text = (r) => (r.from === r.to ? r.from : `${r.from}..${r.to}`);

export function is_station(s) {
  return s.target?.key === 'station' || s.target?.key === 'station-id';
}

// The target of a search result: a town or ZIP code by its id (its `param`), a
// place by its R,A,P id; a station of the coastal list (an R,A,P id too) by its
// name; another station by its id.
export function target_of_result(r) {
  const rap = /^\d+,\d+,\d+$/.test(r.id ?? '');
  if (r.param === 'town') return { key: 'town', value: String(r.id) };
  if (r.kind !== 'station') return { key: 'place-id', value: r.id };
  return rap ? { key: 'station', value: r.name } : { key: 'station-id', value: String(r.id) };
}

// Decimal degrees -> the DDMM (latitude) or DDDMM (longitude) integer, rounded to the minute.
export function to_ddmm(degrees) {
  const sign = degrees < 0 ? -1 : 1;
  let minutes = Math.round(Math.abs(degrees) * 60);
  return sign * (Math.floor(minutes / 60) * 100 + (minutes % 60));
}

// The browser's position as the `at` target: north and west positive; within
// a minute of a pole it is taken 89°59' from the equator, the farthest `at` goes.
export function at_of_position(latitude, longitude) {
  const lat = Math.max(-8959, Math.min(8959, to_ddmm(latitude)));
  return `${lat},${to_ddmm(-longitude)}`;
}

// The zone of standard time in whole hours west of Greenwich, from the browser's clock:
// of January's and July's offsets the larger is standard time in both hemispheres.
export function standard_zone_hours(year = new Date().getFullYear()) {
  const jan = new Date(year, 0, 1).getTimezoneOffset();
  const jul = new Date(year, 6, 1).getTimezoneOffset();
  return Math.round(Math.max(jan, jul) / 60);
}

// The browser's IANA zone ("Europe/Berlin"), or null when it gives none of that form.
export function browser_zone() {
  let tz = null;
  try { tz = Intl.DateTimeFormat().resolvedOptions().timeZone; } catch { /* no Intl */ }
  return typeof tz === 'string' && /^[A-Za-z0-9_+-]+(\/[A-Za-z0-9_+-]+)*$/.test(tz) && tz.length <= 64 ? tz : null;
}

// The `at` target of the browser's position: in its IANA zone `tz`, with that
// zone's daylight rule; without one, in the standard-time hours of its clock.
export function position_target(latitude, longitude, tz, year) {
  const target = { key: 'at', value: at_of_position(latitude, longitude) };
  if (tz) target.tz = tz;
  else target.zone = String(standard_zone_hours(year));
  return target;
}
