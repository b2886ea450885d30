# The statistics a user could script with pandas: each number's count and last date.
#   /usr/bin/python3 pandas_stats.py FILE [--game 2008]
# With --game 2008, a history of the game since 2008: the date, then five numbers.
import sys

import numpy as np
import pandas as pd

if sys.argv[2:4] == ["--game", "2008"]:
    numbers = [f"n{k}" for k in range(5)]
    frame = pd.read_csv(sys.argv[1], sep=";", header=None, skiprows=1, usecols=range(1, 7),
                        names=["date"] + numbers, dtype={"date": np.int32, **{c: np.int8 for c in numbers}},
                        engine="c")
else:
    numbers = [f"n{k}" for k in range(7)]
    frame = pd.read_csv(sys.argv[1], sep=";", header=None, skiprows=1, usecols=range(1, 10),
                        names=["date", "which"] + numbers, dtype={"date": np.int32, **{c: np.int8 for c in numbers}},
                        engine="c")
drawn = frame[numbers].to_numpy().ravel()
dates = np.repeat(frame["date"].to_numpy(), len(numbers))
counts = pd.Series(drawn).value_counts()
last = pd.Series(dates).groupby(drawn).max()
out = ["number;count;last_date"]
for n in range(1, 50):
    d = last.get(n)
    date = f"{d % 100:02d}/{d // 100 % 100:02d}/{d // 10000}" if d is not None else ""
    out.append(f"{n};{counts.get(n, 0)};{date}")
print("\n".join(out))
