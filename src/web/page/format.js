// How the page writes times, heights and zones: 12- or 24-hour clocks, feet or
// metres, the site's zone abbreviation. Pure functions, tested in node.

export const kFeetPerMetre = 1 / 0.3048;

// "17:06" (the API's clock text) -> "17:06", or "5:06 pm" on a 12-hour clock.
export function clock_text(text24, hour12) {
  if (text24 == null) return null;
  if (!hour12) return text24;
  const m = /^\s*(\d{1,2}):(\d{2})$/.exec(text24);
  if (!m) return text24;
  const h = +m[1] % 24;
  return `${h % 12 === 0 ? 12 : h % 12}:${m[2]} ${h < 12 ? 'am' : 'pm'}`;
}

// Clock minutes of the day -> the clock text of an hour mark ("15:00" or "3 pm").
export function hour_text(minutes, hour12) {
  const h = Math.floor((((minutes % 1440) + 1440) % 1440) / 60);
  if (!hour12) return `${h}:00`;
  if (h === 0) return '12 am';
  if (h === 12) return '12 pm';
  return `${h % 12} ${h < 12 ? 'am' : 'pm'}`;
}

// Decimal hours of a clock -> "H:MM" as the API writes it (rounded to the minute).
export function hours_text(hours) {
  let m = Math.round(hours * 60);
  m = ((m % 1440) + 1440) % 1440;
  return `${Math.floor(m / 60)}:${String(m % 60).padStart(2, '0')}`;
}

// A tide height given in `from` units ('ft' or 'm') in `to` units, as a number.
export function height_in(value, from, to) {
  if (from === to) return value;
  return to === 'm' ? value / kFeetPerMetre : value * kFeetPerMetre;
}

// "10.6 ft", "3.23 m", "−0.4 ft" (a true minus sign).
export function height_text(value, units) {
  const digits = units === 'm' ? 2 : 1;
  let t = value.toFixed(digits);
  if (Number(t) === 0) t = (0).toFixed(digits);
  return `${t.replace('-', '−')} ${units}`;
}

// A percentage as the page shows it: whole percent, or one decimal below 100
// when the decimal matters (47.92 -> "47.9%").
export function percent_text(value) {
  const tenth = Math.round(value * 10) / 10;
  return Number.isInteger(tenth) ? `${tenth}%` : `${tenth.toFixed(1)}%`;
}

// UTC offset in minutes east -> "UTC−4", "UTC+5:30", "UTC".
export function utc_offset_text(minutes_east) {
  if (minutes_east === 0) return 'UTC';
  const sign = minutes_east < 0 ? '−' : '+';
  const a = Math.abs(minutes_east);
  const mm = a % 60;
  return `UTC${sign}${Math.floor(a / 60)}${mm ? `:${String(mm).padStart(2, '0')}` : ''}`;
}

// The abbreviation of IANA zone `zone` at `instant_ms` ("EDT", "CEST", "AEST"),
// or its UTC offset where no English locale has a name for it.
export function iana_abbreviation(zone, instant_ms) {
  for (const locale of ['en-US', 'en-GB', 'en-AU', 'en-NZ', 'en-IN', 'en-ZA']) {
    let name = null;
    try {
      name = new Intl.DateTimeFormat(locale, { timeZone: zone, timeZoneName: 'short' })
        .formatToParts(new Date(instant_ms)).find((p) => p.type === 'timeZoneName')?.value;
    } catch {
      return null;
    }
    if (name && !/^(GMT|UTC)[+−-]/.test(name)) return name;
  }
  return null;
}

// The zone of a site at an instant: `place` as the API gives it (time_zone hours
// west of standard time, zone the IANA name or null), `daylight` whether the
// clock is an hour ahead there. The program's own places keep US Eastern.
export function zone_abbreviation(place, instant_ms, daylight) {
  const offset = -60 * (place?.time_zone ?? 5) + (daylight ? 60 : 0);
  if (place?.zone) return iana_abbreviation(place.zone, instant_ms) ?? utc_offset_text(offset);
  if ((place?.time_zone ?? 5) === 5) return daylight ? 'EDT' : 'EST';
  return utc_offset_text(offset);
}

const kWeekdays = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
const kWeekdaysLong = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'];
export const kMonths = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
                        'September', 'October', 'November', 'December'];

// "2026-06-21" -> {year, month, day, weekday (0 Sunday)}
export function civil(iso) {
  const [year, month, day] = iso.split('-').map(Number);
  return { year, month, day, weekday: new Date(Date.UTC(year, month - 1, day)).getUTCDay() };
}

export const weekday_short = (iso) => kWeekdays[civil(iso).weekday];
export const weekday_long = (iso) => kWeekdaysLong[civil(iso).weekday];

// "2026-06-21" -> "Sun 21 June 2026"
export function long_date(iso) {
  const c = civil(iso);
  return `${kWeekdays[c.weekday]} ${c.day} ${kMonths[c.month - 1]} ${c.year}`;
}

// The clock the browser's language uses when nothing is chosen: 12-hour or not.
export function default_hour12() {
  try {
    const cycle = new Intl.DateTimeFormat(undefined, { hour: 'numeric' }).resolvedOptions().hourCycle;
    return cycle === 'h12' || cycle === 'h11';
  } catch {
    return false;
  }
}

// Feet where the browser's language is of the United States, metres elsewhere.
export function default_units(language) {
  return /^en-US$|-US$/i.test(language ?? '') ? 'ft' : 'm';
}
