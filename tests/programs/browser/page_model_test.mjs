// The drawn chart's arithmetic (chart_model.js), the page's formats (format.js),
// its messages (messages.js) and its kept places (places.js), run in node.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  curve_turns, daylight_minutes, drawn_column_after_key, index_of_event, index_of_minutes, label_minutes, midnights,
  nice_axis, start_column, start_instant, tide_at, tide_turns, up_bars,
} from '../../../src/web/page/chart_model.js';
import {
  clock_text, height_in, height_text, hour_text, percent_text, utc_offset_text, zone_abbreviation,
} from '../../../src/web/page/format.js';
import { page_message } from '../../../src/web/page/messages.js';
import {
  favourites, is_favourite, kRecentMax, note_recent, recent, search_kept, toggle_favourite,
} from '../../../src/web/page/places.js';

// The chart's 638 clock texts from 16:00 standard time, with `shift(i)` minutes of
// daylight time at column i.
function labels_of(shift = () => 0) {
  const out = [];
  for (let i = 0; i < 638; ++i) {
    const m = (((960 + 6 * i + shift(i)) % 1440) + 1440) % 1440;
    out.push(`${Math.floor(m / 60)}:${String(m % 60).padStart(2, '0')}`);
  }
  return out;
}

test('columns of clock time: days counted on past midnight, the hour of a daylight change', () => {
  const summer = label_minutes(labels_of(() => 60));
  assert.equal(summer[0], 17 * 60);
  assert.equal(summer[80], 1440 + 60, 'column 81 is 1:00 of the date');
  assert.deepEqual(daylight_minutes(summer).slice(0, 3), [60, 60, 60]);
  // Falling back at column 100 (2:00 daylight becomes 1:00 standard): no day is added.
  const fall = label_minutes(labels_of((i) => (i < 100 ? 60 : 0)));
  assert.equal(fall[100] - fall[99], -54);
  assert.equal(index_of_minutes(fall, fall[99] - 30), 94, 'the first of a time met twice');
  assert.equal(fall[637], 960 + 6 * 637, 'the morning of the day after next');
  // The date's events (row 1) and its midnights.
  const plain = label_minutes(labels_of());
  assert.equal(index_of_event(plain, 1, 0), 80);
  assert.equal(index_of_event(plain, 1, 6.05), 80 + 60.5);
  assert.equal(index_of_event(plain, 0, 10), null, 'before the chart');
  assert.equal(index_of_event(plain, 3, 9), null, 'after it');
  assert.deepEqual(midnights(plain), [{ index: 80, row: 1 }, { index: 320, row: 2 }, { index: 560, row: 3 }]);
});

test('the instant of the first column: 16:00 standard time, the zone\'s own clock where it is known', () => {
  assert.equal(new Date(start_instant('2026-06-21', 5, 1020)).toISOString(), '2026-06-20T21:00:00.000Z');
  assert.equal(new Date(start_instant('2026-01-01', -1, 960)).toISOString(), '2025-12-31T15:00:00.000Z');
  // India, 5:30 east: the whole hours the API gives (-5) are corrected by the zone's clock.
  const kolkata = (ms) => {
    const p = Object.fromEntries(new Intl.DateTimeFormat('en-GB', { timeZone: 'Asia/Kolkata', hour: '2-digit',
      minute: '2-digit', hourCycle: 'h23' }).formatToParts(new Date(ms)).map((x) => [x.type, x.value]));
    return +p.hour * 60 + +p.minute;
  };
  assert.equal(new Date(start_instant('2026-06-21', -5, 960, kolkata)).toISOString(), '2026-06-20T10:30:00.000Z');
});

test('up-bars: a moon that sets after midnight, a sun up all day, a body down all day', () => {
  const minutes = label_minutes(labels_of());
  const row = (o) => ({ sunrise: 0, sunrise_text: null, sunset: 24, sunset_text: null, sun_all_day: null,
                        moonrise: 0, moonrise_text: null, moonset: 24, moonset_text: null, moon_all_day: null, ...o });
  const events = [
    row({ sun_all_day: 'up', moonrise: 20, moonrise_text: '20:00', moon_all_day: null }),
    row({ sun_all_day: 'up', moonset: 3, moonset_text: '3:00', moonrise: 21, moonrise_text: '21:00' }),
    row({ sun_all_day: 'up', moonset: 4, moonset_text: '4:00', moon_all_day: null }),
    row({ sun_all_day: 'up', moon_all_day: 'down' }),
  ];
  const sun = up_bars(events, minutes, 'sun');
  assert.deepEqual(sun.bars, [{ from: 0, to: 637 }]);
  assert.deepEqual(sun.marks, []);
  const moon = up_bars(events, minutes, 'moon');
  assert.deepEqual(moon.bars, [{ from: 40, to: 110 }, { from: 290, to: 360 }]);
  assert.deepEqual(moon.marks.map((m) => [m.kind, m.text, m.index]),
                   [['rise', '20:00', 40], ['set', '3:00', 110], ['rise', '21:00', 290], ['set', '4:00', 360]]);
});

test('the tide\'s highs and lows from its curve, and the axis fitted to its range', () => {
  // A 12.42-hour tide of 5 ft amplitude about 2 ft, highest at column 33.3.
  const period = 124.2;
  const tide = Array.from({ length: 638 }, (_, i) => 2 + 5 * Math.cos((2 * Math.PI * (i - 33.3)) / period));
  const turns = curve_turns(tide);
  assert.equal(turns.length, 10);
  turns.forEach((t, k) => {
    const want = 33.3 + (k * period) / 2;
    assert.ok(Math.abs(t.index - want) < 0.02, `turn ${k} at ${t.index}, not ${want}`);
    assert.ok(Math.abs(t.height - (k % 2 ? -3 : 7)) < 0.005, `turn ${k}: ${t.height}`);
    assert.equal(t.kind, k % 2 ? 'low' : 'high');
  });
  assert.deepEqual(nice_axis(-3, 7, 3), { from: -5, to: 10, step: 5, ticks: [-5, 0, 5, 10] });
  assert.deepEqual(nice_axis(0.1, 1.3, 4).ticks, [0, 0.5, 1, 1.5]);
  assert.deepEqual(nice_axis(5, 5, 4).ticks.length > 1, true, 'a flat tide still has an axis');
  assert.deepEqual(tide_at(tide, 30), { height: tide[29], rising: true });
  assert.deepEqual(tide_at(tide, 40).rising, false);
  assert.equal(tide_at(null, 30), null);
});

test('the highs and lows of the API\'s tide tables, each at the column of its instant', () => {
  const minutes = label_minutes(labels_of(() => 60));
  const t0 = start_instant('2026-06-21', 5, minutes[0]);
  const tables = [
    { date: '2026-06-20', tides: { units: 'm', extremes: [
      { time: '10:00', at: '2026-06-20T10:00-04:00', height: 3.1, type: 'high', zone: 'EDT' },   // before the chart
      { time: '22:18', at: '2026-06-20T22:18-04:00', height: 0.2, type: 'low', zone: 'EDT' }] } },
    { date: '2026-06-21', tides: { units: 'm', extremes: [
      { time: '4:25', at: '2026-06-21T04:25-04:00', height: 3.418, type: 'high', zone: 'EDT' }] } },
  ];
  const got = tide_turns({ tide: [] }, minutes, { tables, t0_ms: t0, curve_units: 'ft' });
  assert.equal(got.units, 'm');
  assert.equal(got.from_table, true);
  assert.deepEqual(got.turns.map((t) => [t.kind, t.text, t.date, Math.round(t.index * 100) / 100, t.height]),
                   [['low', '22:18', '2026-06-20', 53, 0.2], ['high', '4:25', '2026-06-21', 114.17, 3.418]]);
  // Without tables: the curve's turns, in the curve's units.
  const curve = Array.from({ length: 638 }, (_, i) => Math.cos((2 * Math.PI * (i - 100)) / 124.2));
  const own = tide_turns({ tide: curve }, minutes, { curve_units: 'm' });
  assert.equal(own.units, 'm');
  assert.equal(own.turns.find((t) => t.kind === 'high').text, '3:00', 'index 100 of a summer chart');
});

test('the cursor: every key, and where it starts', () => {
  const cases = [
    // from, key, ctrl, to
    [100, 'ArrowRight', false, 101], [100, 'ArrowLeft', false, 99], [100, 'ArrowRight', true, 110],
    [100, 'ArrowLeft', true, 90], [5, 'ArrowLeft', true, 1], [635, 'ArrowRight', true, 638],
    [638, 'ArrowRight', false, 638], [1, 'ArrowLeft', false, 1], [100, 'ArrowUp', false, 101],
    [100, 'ArrowDown', false, 99], [100, 'PageUp', false, 340], [500, 'PageUp', false, 638],
    [300, 'PageDown', false, 60], [100, 'PageDown', false, 1], [300, 'Home', false, 1], [300, 'End', false, 638],
    [300, 'a', false, null], [300, 'Enter', false, null],
  ];
  for (const [from, key, ctrl, to] of cases) assert.equal(drawn_column_after_key(from, key, ctrl), to, `${from} ${key} ${ctrl}`);
  const minutes = label_minutes(labels_of());
  const activity = Array(640).fill(10);
  activity[50] = 300;   // higher, but the day before
  activity[200] = 200;
  assert.equal(start_column(minutes, activity, 123.4), 124, 'now, where the chart holds it');
  assert.equal(start_column(minutes, activity, null), 200, 'else the date\'s highest activity');
  assert.equal(start_column(minutes, activity, 700), 200);
});

test('clocks, heights, percentages and zones as the page writes them', () => {
  const clocks = [['0:05', '12:05 am'], ['11:59', '11:59 am'], ['12:00', '12:00 pm'], ['17:06', '5:06 pm'], ['23:54', '11:54 pm']];
  for (const [t24, t12] of clocks) {
    assert.equal(clock_text(t24, true), t12);
    assert.equal(clock_text(t24, false), t24);
  }
  assert.deepEqual([0, 720, 900, 1500].map((m) => hour_text(m, true)), ['12 am', '12 pm', '3 pm', '1 am']);
  assert.equal(hour_text(900, false), '15:00');
  assert.equal(height_text(10.5906, 'ft'), '10.6 ft');
  assert.equal(height_text(height_in(10.5906, 'ft', 'm'), 'm'), '3.23 m');
  assert.equal(height_text(-0.04, 'ft'), '0.0 ft', 'no minus zero');
  assert.equal(height_text(-1.25, 'm'), '−1.25 m');
  assert.ok(Math.abs(height_in(height_in(3, 'm', 'ft'), 'ft', 'm') - 3) < 1e-12);
  assert.equal(percent_text(47.9213638), '47.9%');
  assert.equal(percent_text(100), '100%');
  assert.equal(percent_text(0.02), '0%');
  assert.deepEqual([0, -240, 330, -570].map(utc_offset_text), ['UTC', 'UTC−4', 'UTC+5:30', 'UTC−9:30']);
  const june = Date.UTC(2026, 5, 21, 12);
  assert.equal(zone_abbreviation({ time_zone: 5, zone: 'America/New_York' }, june, true), 'EDT');
  assert.equal(zone_abbreviation({ time_zone: -1, zone: 'Europe/Berlin' }, june, true), 'CEST');
  assert.equal(zone_abbreviation({ time_zone: -10, zone: 'Australia/Sydney' }, june, false), 'AEST');
  assert.equal(zone_abbreviation({ time_zone: -9, zone: 'Asia/Tokyo' }, june, false), 'UTC+9', 'no English name');
  assert.equal(zone_abbreviation({ time_zone: 5 }, june, true), 'EDT', 'the program\'s places: US Eastern');
  assert.equal(zone_abbreviation({ time_zone: 5 }, june, false), 'EST');
  assert.equal(zone_abbreviation({ time_zone: 9 }, june, true), 'UTC−8', 'zone hours on the US rule');
});

test('the server\'s refusals in the page\'s words', () => {
  const cases = [
    ['--place-id wants R,A,P, the region, area and place index of a place as --list-places prints them, got "99,0,0"', null,
     /^This link names no place the page knows\. .*\(Place-id wants R,A,P, the region, area and place index of a place, got "99,0,0"\.\)$/],
    ['--date "02-30": February has 28 days in 1994', null, /^This link's date is not one the page can show\..*February has 28 days in 1994\.\)$/],
    ['--year wants a year of 1900..2100, got "3000"', null, /^The year must be 1900 to 2100\./],
    ['no parameter "bogus" here (parameters: place-id, date)', null, /^The page could not show this link\./],
    ['date wants MM-DD', 'date', /^This link's date/],
    ['place-id: wants R,A,P, the region, area and place index of a place as /api/search prints them, got "99,0,0"', 'place-id',
     /^This link names no place the page knows\. .*\(Wants R,A,P, the region, area and place index of a place, got "99,0,0"\.\)$/],
    ['date: "02-30": February has 28 days in 1994', 'date', /\("02-30": February has 28 days in 1994\.\)$/],
    ['the station "X" is not known', 'station-id', /^This link names no place/],
  ];
  for (const [message, parameter, want] of cases) {
    const got = page_message(message, parameter);
    assert.match(got, want, message);
    assert.doesNotMatch(got, /--/, 'no option of the batch tool');
  }
});

test('favourites and recent places kept in the browser\'s storage', () => {
  const store = new Map();
  const storage = { getItem: (k) => store.get(k) ?? null, setItem: (k, v) => store.set(k, String(v)) };
  const harrisburg = { key: 'place-id', value: '7,4,6' };
  const bar = { key: 'station-id', value: '28' };
  assert.equal(toggle_favourite(storage, harrisburg, 'Harrisburg, Dauphin G-H'), true);
  assert.equal(is_favourite(storage, harrisburg), true);
  assert.equal(is_favourite(storage, bar), false);
  assert.equal(toggle_favourite(storage, bar, 'Bar Harbor, Frenchman Bay, Maine'), true);
  assert.equal(toggle_favourite(storage, harrisburg, 'Harrisburg, Dauphin G-H'), false, 'a second press takes it away');
  assert.deepEqual(favourites(storage).map((p) => p.target), [bar]);
  for (let k = 0; k < kRecentMax + 3; ++k) note_recent(storage, { key: 'station-id', value: String(k) }, `Station ${k}`);
  note_recent(storage, { key: 'station-id', value: '5' }, 'Station 5');
  assert.equal(recent(storage).length, kRecentMax);
  assert.equal(recent(storage)[0].name, 'Station 5', 'the last shown first, once');
  assert.deepEqual(search_kept(storage, 'bar').map((r) => [r.name, r.kind]), [['Bar Harbor, Frenchman Bay, Maine', 'station']]);
  assert.deepEqual(search_kept(storage, 'HARRIS', [{ target: harrisburg, name: 'Harrisburg, Dauphin G-H' }]).map((r) => r.target),
                   [harrisburg], 'the kept week\'s place');
  store.set('quillby.favourites', '{not json');
  assert.deepEqual(favourites(storage), [], 'a broken entry is no favourite');
});
