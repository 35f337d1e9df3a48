// The server's refusals in the page's words: which part of the link is wrong and
// what to do. The server names the parameter (`parameter` of its answer); an older
// answer names it as the batch tool's option ("--date ...").

const kAdvice = {
  place: 'This link names no place the page knows. Search for the place by its name above.',
  date: 'This link\'s date is not one the page can show. Choose a day in the date field above.',
  year: 'The year must be 1900 to 2100. Choose a day in the date field above.',
  units: 'Tide heights come in feet or metres: choose one in the settings.',
  other: 'The page could not show this link. Search for the place by its name above.',
};

const kPlaceParameters = ['place-id', 'place', 'station', 'station-id', 'at', 'zone', 'tz', 'town', 'kind', 'tide'];

// The parameter an error is about: the answer's own, else the option it starts with.
export function error_parameter(message, parameter = null) {
  if (parameter) return parameter;
  const m = /^--([a-z-]+)/.exec(message ?? '') ?? /parameter "([a-z-]+)"/.exec(message ?? '');
  return m ? m[1] : null;
}

// The server's message without the batch tool's own words (its options and help).
export function plain_detail(message) {
  return (message ?? '')
    .replace(/^[a-z-]+: /, '')
    .replace(/,? ?\(?(as )?(--list-(places|stations|printers)|\/api\/search) (prints|lists) them\)?/g, '')
    .replace(/; see --help$/, '')
    .replace(/--([a-z-]+)/g, '$1')
    .trim();
}

// The whole message the page shows for a refused request.
export function page_message(message, parameter = null) {
  const p = error_parameter(message, parameter);
  const kind = p === 'date' || p === 'from' || p === 'to' ? 'date'
    : p === 'year' ? 'year'
      : p === 'units' ? 'units'
        : kPlaceParameters.includes(p) ? 'place' : 'other';
  const detail = plain_detail(message);
  const sentence = detail ? `${detail.charAt(0).toUpperCase()}${detail.slice(1)}${/[.!?]$/.test(detail) ? '' : '.'}` : '';
  return `${kAdvice[kind]}${sentence ? ` (${sentence})` : ''}`;
}
