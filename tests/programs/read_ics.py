"""Reads an iCalendar file on stdin with Python's icalendar and prints one line
per event: UID, start and end as seconds since 1970 UTC, SUMMARY, LOCATION,
tab-separated."""
import sys

import icalendar

calendar = icalendar.Calendar.from_ical(sys.stdin.buffer.read())
for event in calendar.walk('VEVENT'):
    start = event.decoded('DTSTART')
    end = event.decoded('DTEND')
    if start.tzinfo is None or end.tzinfo is None:
        sys.exit('floating time in ' + str(event['UID']))
    print('\t'.join([str(event['UID']), str(int(start.timestamp())), str(int(end.timestamp())),
                     str(event['SUMMARY']), str(event['LOCATION'])]))
